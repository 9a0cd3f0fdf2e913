/*
 * Shows the cat's level and experience, and lists the tricks with either a lock or a button to
 * perform them. The constructor builds all widgets once and keeps pointers to those that vary.
 * refresh() then fills them from the training state, at first by hand and afterwards on each of
 * its change signals. The read methods at the end return what the widgets currently hold, so they
 * reflect the last refresh and not the training directly.
 */
#include "settings/pages/TricksPage.h"

#include "cat/training/Training.h"
#include "cat/views/TrickMenu.h"
#include "settings/DaysWord.h"
#include "settings/wardrobe/FormSection.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"
#include "shell/CatSettings.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// The column is wider than the picture centred in it, and being fixed it lines up the titles.
constexpr int symbolWidth = 22;
constexpr int symbolSide = 16;

// The colours come from the parent's palette because the label's own is overwritten here; that way
// repeated calls start from the same base. The label must have a parent.
void tint(QLabel* label, bool secondary)
{
    QPalette colors = label->palette();
    const QPalette& page = label->parentWidget()->palette();
    colors.setColor(QPalette::WindowText, secondary ? WindowInk::secondary(page) : WindowInk::primary(page));
    label->setPalette(colors);
}

QLabel* label(const QString& text, QWidget* parent, const QFont& font, bool secondary)
{
    auto* made = new QLabel(text, parent);
    made->setFont(font);
    tint(made, secondary);
    return made;
}

// The size is in logical pixels, and the ratio supplies enough real ones to stay sharp on a scaled
// screen.
QPixmap symbolPicture(const QString& name, const QColor& color, qreal ratio)
{
    return Icons::symbol(name, color).pixmap(QSize(symbolSide, symbolSide), ratio);
}

} // namespace

TricksPage::TricksPage(Training& training, SettingsActions actions, QWidget* parent)
    : FormPage(parent)
    , training_(training)
    , actions_(std::move(actions))
{
    FormSection* level = addSection(
        {}, QStringLiteral(
                "Опыт: погладить — 3, мини-игра — 10, нашёл в прятках — 10, задание дня — 8, заметка — 2, "
                "вещь на полку — 1. В день не больше ") +
                QString::number(Training::dailyCap) + QStringLiteral(". Монеты не тратятся."));
    auto* column = new QWidget(level);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    level_ = label({}, column, UiFont::rounded(22, QFont::Bold), false);
    rank_ = label({}, column, UiFont::system(15), true);
    days_ = label({}, column, UiFont::system(12), true);
    // The three texts differ in size, so they are aligned on the baseline to read as one line.
    top->addWidget(level_, 0, Qt::AlignBaseline);
    top->addWidget(rank_, 0, Qt::AlignBaseline);
    top->addStretch();
    top->addWidget(days_, 0, Qt::AlignBaseline);
    rows->addLayout(top);
    progress_ = new QProgressBar(column);
    // A thousand steps move the bar in tenths of a percent; progressPercent() divides by ten to
    // match.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(8);
    rows->addWidget(progress_);
    progressLine_ = label({}, column, UiFont::system(10), true);
    rows->addWidget(progressLine_);
    level->addRow(column);

    FormSection* list = addSection(QStringLiteral("Трюки"), voiceHint(CatSettings::shownName()));
    // The section's own footer label, kept so that hint() can read the text back.
    hint_ = list->footer();
    for (const Trick trick : allCases<Trick>()) {
        auto* row = new QWidget(list);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // A set of plain pointers to widgets that the row owns. The copy stored in tricks_ points
        // to the same widgets.
        TrickRow cells;
        cells.symbol = new QLabel(row);
        cells.symbol->setFixedWidth(symbolWidth);
        cells.symbol->setAlignment(Qt::AlignCenter);
        line->addWidget(cells.symbol);
        cells.title = new QLabel(title(trick), row);
        line->addWidget(cells.title);
        line->addStretch();
        // Lock and button both exist in every row, and refresh() decides which one shows. The lock
        // symbol and its text share a container so one call hides them together.
        cells.lock = new QWidget(row);
        auto* lockLine = new QHBoxLayout(cells.lock);
        lockLine->setContentsMargins(0, 0, 0, 0);
        lockLine->setSpacing(4);
        auto* lockSymbol = new QLabel(cells.lock);
        // Drawn once, as the lock has one colour; refresh() redraws only the trick's own symbol.
        lockSymbol->setPixmap(
            symbolPicture(QStringLiteral("lock"), WindowInk::secondary(palette()), devicePixelRatioF()));
        lockLine->addWidget(lockSymbol);
        cells.lockText =
            label(QStringLiteral("с ") + QString::number(unlockLevel(trick)) + QStringLiteral(" уровня"),
                  cells.lock, UiFont::system(11.5), true);
        lockLine->addWidget(cells.lockText);
        line->addWidget(cells.lock);
        cells.show = new WindowButton(QStringLiteral("Показать"), row);
        // The trick is captured by value because the loop variable is gone by the time of a click,
        // and the action is looked up in actions_ at that moment.
        connect(cells.show, &QPushButton::clicked, this,
                [this, trick] { SettingsActions::call(actions_.trick, trick); });
        line->addWidget(cells.show);
        list->addRow(row);
        tricks_.insert(trick, cells);
    }

    connect(&training_, &Training::changed, this, &TricksPage::refresh);
    // Until this first call the level labels are empty and no row has chosen between lock and
    // button.
    refresh();
}

// At the top level there is no next level to name, so the other two numbers are ignored. Otherwise
// level 4 with 30 to go and 12 earned today reads "До 5 уровня — 30 опыта · сегодня 12 из" and
// then the daily cap.
QString TricksPage::progressText(int level, qint64 toNext, int today)
{
    if (level >= Training::topLevel)
        return QStringLiteral("Высший уровень — кот умеет всё");
    return QStringLiteral("До %1 уровня — %2 опыта · сегодня %3 из %4")
        .arg(level + 1)
        .arg(toNext)
        .arg(today)
        .arg(Training::dailyCap);
}

QString TricksPage::voiceHint(const QString& catName)
{
    // Reworded for this desktop: the tray instead of the menu bar, a touchpad
    // instead of a trackpad.
    return QStringLiteral(
               "Попросить трюк: правый клик по Kestrova, меню кота в трее или голосом — зажми кота мышью "
               "или тачпадом и скажи «") +
           catName +
           QStringLiteral(
               ", сидеть». Ещё понимает: «место» (домой), «спать», «проснись», «голос», «фото», «гуляй».");
}

void TricksPage::refresh()
{
    const int level = training_.level();
    level_->setText(QStringLiteral("Уровень ") + QString::number(level));
    rank_->setText(TrickMenu::rank(level));
    days_->setText(daysWord(training_.days()) + QStringLiteral(" вместе"));
    // QProgressBar ignores a value outside its range and would keep the old one, hence the clamp.
    // A progress of 0.347 becomes 347 and 1.2 becomes 1000.
    progress_->setValue(int(std::lround(std::clamp(training_.progress(), 0.0, 1.0) * 1000)));
    progressLine_->setText(progressText(level, training_.toNext(), training_.today()));
    const QColor accent = WindowInk::accent(palette());
    const QColor secondary = WindowInk::secondary(palette());
    for (auto it = tricks_.cbegin(); it != tricks_.cend(); ++it) {
        // The unlock level itself is enough: a trick from level 3 is locked at 2 and open at 3.
        const bool locked = level < unlockLevel(it.key());
        // The picture has its colour painted in, so it has to be made again when the lock state
        // changes.
        it->symbol->setPixmap(
            symbolPicture(symbol(it.key()), locked ? secondary : accent, devicePixelRatioF()));
        tint(it->title, locked);
        it->lock->setVisible(locked);
        it->show->setVisible(!locked);
    }
}

QString TricksPage::levelText() const
{
    return level_->text();
}
QString TricksPage::rankText() const
{
    return rank_->text();
}
QString TricksPage::daysText() const
{
    return days_->text();
}
QString TricksPage::progressLine() const
{
    return progressLine_->text();
}
int TricksPage::progressPercent() const
{
    // Whole division drops the tenths, so a bar value of 347 gives 34.
    return progress_->value() / 10;
}
QString TricksPage::hint() const
{
    return hint_->text();
}

// Null stands for a locked trick. The constructor enters every trick in tricks_, so the lookup
// finds a row, and isHidden reads the flag refresh() set even when the page is not on screen.
QPushButton* TricksPage::showButton(Trick trick) const
{
    const TrickRow& row = tricks_[trick];
    return row.show->isHidden() ? nullptr : row.show;
}

// The mirror of showButton: empty once the trick is open, although the label still holds its text.
QString TricksPage::lockText(Trick trick) const
{
    const TrickRow& row = tricks_[trick];
    return row.lock->isHidden() ? QString() : row.lockText->text();
}
