/*
 * Shows the coin balance, a fixed table of ways to earn, and the latest ledger entries. An entry
 * passes through row(), which turns it into finished texts and a tone. The history widget keeps a
 * copy of those rows and paints from it without going back to the ledger. A change of the ledger's
 * history reloads that copy and swaps the list with the "empty" label.
 */
#include "settings/pages/CoinsPage.h"

#include "games/kinds/GameKind.h"
#include "platform/time/Clock.h"
#include "settings/coins/Coins.h"
#include "settings/wardrobe/CoinsLine.h"
#include "settings/wardrobe/FormSection.h"
#include "shell/WindowInk.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>

namespace {

// The date column has a fixed width so that the texts of all rows start at the same x.
constexpr double dateWidth = 92;
constexpr double rowGap = 6;

QFont dateFont()
{
    return UiFont::system(10);
}
QFont textFont()
{
    return UiFont::system(12);
}
QFont amountFont()
{
    return UiFont::system(12, QFont::DemiBold);
}

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    WindowInk::makeSecondary(*label);
    return label;
}

struct EarnRow {
    const char* label;
    QString value;
};

} // namespace

// The history rows, painted in one widget: sixty child widgets would be
// rebuilt at every credit.
class CoinsPage::History final : public QWidget {
public:
    // The fixed vertical policy leaves the height to reload, so the layout neither stretches nor
    // squeezes the rows.
    History(CoinsPage& page, QWidget* parent)
        : QWidget(parent)
        , page_(page)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Must run after each change of the history, since painting uses the copy made here. The
    // height is rounded up so the last row is not cut: three lines of 21.5 make 64.5, so 65
    // pixels.
    void reload()
    {
        rows_ = page_.rows();
        setFixedHeight(int(std::ceil(rows_.size() * lineHeight())));
        update();
    }

    // The height is the one reload has fixed; the width is just a starting wish.
    QSize sizeHint() const override { return {400, height()}; }

protected:
    // Draws every row whatever part needs repainting, which stays cheap because rows() caps the
    // list at shownEntries.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        double y = 0;
        const double line = lineHeight();
        for (const Row& row : rows_) {
            const QRectF box(0, y, width(), line);
            painter.setFont(dateFont());
            painter.setPen(WindowInk::secondary(palette()));
            UiFont::drawTabular(painter, QRectF(box.left(), box.top(), dateWidth, line), Qt::AlignLeft,
                                row.date);

            painter.setFont(amountFont());
            painter.setPen(row.tone == Tone::credit  ? WindowInk::signal(SystemColors::green, palette())
                           : row.tone == Tone::debit ? WindowInk::signal(SystemColors::red, palette())
                                                     : WindowInk::secondary(palette()));
            // The amount is measured first because the text gets what is left. At a width of 400
            // with an amount of 30, the text runs from 92 for 266 pixels and ends at 358, 12
            // before the amount starts at 370.
            const double amountWidth = UiFont::tabularWidth(amountFont(), row.amount);
            UiFont::drawTabular(painter, box, Qt::AlignRight, row.amount);

            painter.setFont(textFont());
            painter.setPen(WindowInk::primary(palette()));
            const QRectF textBox(box.left() + dateWidth, box.top(),
                                 box.width() - dateWidth - amountWidth - 12, line);
            // A long text is shortened with an ellipsis, as it would otherwise run into the
            // amount.
            const QString text =
                QFontMetricsF(textFont()).elidedText(row.text, Qt::ElideRight, textBox.width());
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
            y += line;
        }
    }

private:
    // Used for both the widget's height and the painting steps, so the two cannot drift apart.
    static double lineHeight() { return QFontMetricsF(textFont()).height() + rowGap; }

    // The widget sits inside this page, and reload calls back into it for the rows.
    CoinsPage& page_;
    QList<Row> rows_;
};

CoinsPage::CoinsPage(Coins& coins, Clock& clock, QWidget* parent)
    : FormPage(parent)
    , coins_(coins)
    , clock_(clock)
{
    FormSection* balance = addSection();
    balance->addRow(new CoinsLine(coins_, balance));

    FormSection* earn = addSection(QStringLiteral("Как заработать"));
    auto* table = new QWidget(earn);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const EarnRow earnRows[] = {
        {"Задания дня (на главной)", QStringLiteral("+8 … +11")},
        {"Первый раз за день", QStringLiteral("+3")},
        {"Нашёл кота в прятках (раз в день)", QStringLiteral("+3")},
        {"Медали в мини-играх (по разу)", medalsText()},
    };
    int line = 0;
    // Both cells of a row use the same `line`; it moves on with the second one.
    for (const EarnRow& row : earnRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), table), line, 0);
        auto* value = new QLabel(row.value, table);
        value->setFont(UiFont::system(12, QFont::DemiBold));
        grid->addWidget(value, line++, 1, Qt::AlignRight);
    }
    grid->setColumnStretch(0, 1);
    earn->addRow(table);
    // The figure comes from the ledger's own constant, so the sentence follows when the cap
    // changes.
    earn->addNote(QStringLiteral("Больше ") + QString::number(Coins::dailyCap) +
                  QStringLiteral(" монет в день не набрать (медали — сверх этого)."));

    FormSection* history = addSection(QStringLiteral("История"));
    empty_ = secondaryLabel(QStringLiteral("Пока пусто"), history);
    history->addRow(empty_);
    history_ = new History(*this, history);
    history->addRow(history_);

    // Exactly one of the label and the list is left visible, and the list is refilled before it is
    // shown.
    const auto reload = [this] {
        history_->reload();
        empty_->setVisible(coins_.history().isEmpty());
        history_->setVisible(!coins_.history().isEmpty());
    };
    connect(&coins_, &Coins::historyChanged, this, reload);
    // The signal reports later changes only, so the first fill is done by hand.
    reload();
}

// Coins of 1, 2 and 3, for example, would read "+1 / +2 / +3".
QString CoinsPage::medalsText()
{
    QStringList texts;
    for (const int coins : GameKinds::medalCoins)
        texts.append(QStringLiteral("+") + QString::number(coins));
    return texts.join(QStringLiteral(" / "));
}

CoinsPage::Row CoinsPage::row(const CoinEntry& entry, const Clock& clock)
{
    // The entry's date is in seconds with a fraction. It is rounded to whole milliseconds, so
    // 1.2346 becomes 1235 where a plain cast would give 1234. The moment is read as UTC and then
    // moved to the clock's zone, independent of the system's zone.
    const QDateTime moment =
        QDateTime::fromMSecsSinceEpoch(qint64(std::llround(entry.date * 1000)), QTimeZone::utc())
            .toTimeZone(clock.timeZone());
    // The locale is fixed, so month names stay Russian on a system set to another language.
    const QString date =
        QLocale(QLocale::Russian, QLocale::Russia).toString(moment, QStringLiteral("d MMM, HH:mm"));
    // A negative number brings its own minus, so only a gain needs a sign added: 5 gives "+5", -5
    // gives "-5", and 0 gives a plain "0" with the neutral tone.
    const QString amount = entry.amount > 0 ? QStringLiteral("+") + QString::number(entry.amount)
                                            : QString::number(entry.amount);
    const Tone tone = entry.amount > 0 ? Tone::credit : entry.amount < 0 ? Tone::debit : Tone::none;
    return {date, entry.text, amount, tone};
}

QList<CoinsPage::Row> CoinsPage::rows() const
{
    QList<Row> rows;
    // first() may not be asked for more than the list holds, hence the minimum: 7 entries give 7
    // rows, 200 give 60. Nothing is sorted here, so the newest come first only if the ledger keeps
    // them in that order.
    for (const CoinEntry& entry :
         coins_.history().first(std::min<qsizetype>(shownEntries, coins_.history().size())))
        rows.append(row(entry, clock_));
    return rows;
}

// Relies on reload having set the label's visibility explicitly, which the constructor does once
// at its end. The answer does not depend on the page being on screen.
bool CoinsPage::showsEmptyHistory() const
{
    return !empty_->isHidden();
}
