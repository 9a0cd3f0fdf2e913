/*
 * Shows the temperaments as painted, checkable cards and keeps their check marks equal to what the
 * store says. A click applies the preset to the store, then follow() reads the match back and sets
 * all the cards. The same follow() runs on any change of the store, so edits made elsewhere move
 * or clear the mark as well. The cards compute their height from the wrapped description, with the
 * same measures that painting uses.
 */
#include "settings/pages/TemperPicker.h"

#include "platform/storage/Defaults.h"
#include "shell/WindowInk.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// heightForWidth adds these up and paintEvent walks through them, so a change in the layout has to
// be made in both.
constexpr double margin = 10;
constexpr double symbolSize = 22;
constexpr double gap = 6;
constexpr double radius = 10;

// One preset: its symbol, name and description on a rounded plate whose whole
// rectangle takes the click.
class TemperCard final : public QAbstractButton {
public:
    // The name is set as the button's text, which paintEvent draws and which also serves
    // accessibility tools.
    TemperCard(CatTemper temper, QWidget* parent)
        : QAbstractButton(parent)
        , temper_(temper)
    {
        setCheckable(true);
        setText(CatTempers::name(temper));
        setAccessibleDescription(CatTempers::description(temper));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return {150, heightForWidth(150)}; }
    QSize minimumSizeHint() const override { return {80, TemperPicker::minimumCardHeight}; }
    bool hasHeightForWidth() const override { return true; }
    // The fixed parts come to 20 + 22 + 12 = 54. With a name 17 high and two lines of 13 the sum
    // is 97, so the minimum of 112 applies; with four lines it is 123 and the card grows.
    int heightForWidth(int width) const override
    {
        const QStringList lines = descriptionLines(width);
        const double text = QFontMetricsF(nameFont()).height() +
                            QFontMetricsF(descriptionFont()).lineSpacing() * double(lines.size());
        return std::max(TemperPicker::minimumCardHeight,
                        int(std::ceil(margin * 2 + symbolSize + gap * 2 + text)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = WindowInk::accent(palette());
        QPainterPath plate;
        // Pulled in by one pixel because the 2-pixel outline is centred on the path, and half of
        // it would otherwise fall outside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        plate.addRoundedRect(box, radius, radius);
        QColor fill = isChecked() ? accent : WindowInk::secondary(palette());
        fill.setAlphaF(isChecked() ? 0.18f : 0.08f);
        painter.fillPath(plate, fill);
        if (isChecked())
            painter.strokePath(plate, QPen(accent, 2));
        // Drawn apart from the check outline, since the keyboard focus may be on a card that is
        // not the chosen one.
        if (hasFocus())
            painter.strokePath(plate, QPen(accent, 1, Qt::DotLine));

        double y = margin;
        Icons::paint(painter, CatTempers::symbol(temper_),
                     QRectF(width() / 2.0 - symbolSize / 2, y, symbolSize, symbolSize),
                     WindowInk::primary(palette()));
        y += symbolSize + gap;
        painter.setFont(nameFont());
        painter.setPen(WindowInk::primary(palette()));
        const double nameHeight = QFontMetricsF(nameFont()).height();
        painter.drawText(QRectF(margin, y, width() - margin * 2, nameHeight), Qt::AlignCenter, text());
        y += nameHeight + gap;
        painter.setFont(descriptionFont());
        painter.setPen(WindowInk::secondary(palette()));
        const double line = QFontMetricsF(descriptionFont()).lineSpacing();
        // Wraps again at the current width, the same way heightForWidth did, so the lines fit the
        // height it asked for.
        for (const QString& text : descriptionLines(width())) {
            painter.drawText(QRectF(margin, y, width() - margin * 2, line), Qt::AlignCenter, text);
            y += line;
        }
    }

private:
    static QFont nameFont() { return UiFont::system(13, QFont::DemiBold); }
    static QFont descriptionFont() { return UiFont::system(10.5); }
    QStringList descriptionLines(int width) const
    {
        // Keeps the wrapping width positive on a very narrow card: a width of 15 would leave -5,
        // and 1 is used instead.
        return UiFont::wrapped(descriptionFont(), std::max(1.0, width - margin * 2),
                               CatTempers::description(temper_), 8);
    }

    CatTemper temper_;
};

} // namespace

TemperPicker::TemperPicker(Defaults& defaults, std::function<void()> onChange, QWidget* parent)
    : QWidget(parent)
    , defaults_(defaults)
    , onChange_(std::move(onChange))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Cards are appended in case order, which card() relies on when it uses the enum value as an
    // index.
    for (const CatTemper temper : allCases<CatTemper>()) {
        auto* card = new TemperCard(temper, this);
        // Its check mark follows the store, never the click itself.
        connect(card, &QAbstractButton::clicked, this, [this, temper] {
            // By the time of this signal Qt has already flipped the card's check mark, so a click
            // on the chosen card has cleared it. If the settings match already, the store may have
            // nothing new to report, and the direct follow() is what puts the mark back. It also
            // settles the mark after apply's separate writes, between which the settings can match
            // no preset.
            CatTempers::apply(temper, defaults_);
            follow();
            // Called last, so the callback already finds the new temperament in current().
            if (onChange_)
                onChange_();
        });
        row->addWidget(card, 1);
        cards_.append(card);
    }
    connect(&defaults_, &Defaults::changed, this, &TemperPicker::follow);
    follow();
}

// value() gives null for an index beyond the list instead of failing.
QAbstractButton* TemperPicker::card(CatTemper temper) const
{
    return cards_.value(qsizetype(temper));
}

// When nothing matches, current_ is empty and equals no case, so every card is unchecked.
// setChecked does not emit clicked, so this cannot apply a preset and loop.
void TemperPicker::follow()
{
    current_ = CatTempers::current(defaults_);
    for (const CatTemper temper : allCases<CatTemper>())
        card(temper)->setChecked(current_ == temper);
}
