/*
 * Stacks timer rows, preset chips and a hint in one column and keeps the rows' times moving.
 * setContent rebuilds rows or chips only when their make-up changed, then places them, hands out
 * the records and decides about the redraw. layOut does the arithmetic both for measuring and for
 * placing, so heightFor agrees with what is shown. rows_ and listed_ run in parallel by index,
 * which tick relies on. Clicks and menu requests leave as signals that carry the id or the preset.
 */
#include "tabs/timers/views/TimerListColumn.h"

#include "platform/time/Clock.h"
#include "shell/UiFont.h"
#include "tabs/timers/views/PresetChip.h"
#include "tabs/timers/views/TimerRow.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Rows and chips may go in the middle of their own click: they leave later.
template <class T> void dropAll(QList<T*>& widgets)
{
    // Deletion waits for the event loop, so the widget is hidden at once or it would stay on
    // screen beside its replacement.
    for (T* widget : widgets) {
        widget->hide();
        widget->deleteLater();
    }
    // The list must be empty before new widgets are added, so that layOut and tick never reach one
    // that is about to go.
    widgets.clear();
}

} // namespace

TimerListColumn::TimerListColumn(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , engine_(timer)
    , clock_(clock)
    , scheduler_(scheduler)
    , hint_(new QLabel(QStringLiteral("Покрути барабаны двумя пальцами и нажми «Старт». Запущенные таймеры "
                                      "попадут сюда — один клик, и снова пошёл."),
                       this))
{
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setWordWrap(true);
    hint_->setFont(UiFont::system(11));
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.55f));
    hint_->setPalette(palette);
    hint_->hide();
}

void TimerListColumn::setContent(const QList<RunningTimer>& listed,
                                 const QList<std::pair<TimerPreset, bool>>& chips, bool hint)
{
    // Ids are compared in order, so a timer added, removed or moved rebuilds the rows. A pause or
    // resume leaves the ids alone, and the same row widgets just get new records from tick.
    const auto ids = [](const QList<RunningTimer>& timers) {
        QList<QUuid> list;
        for (const RunningTimer& t : timers)
            list.append(t.id);
        return list;
    };
    if (ids(listed) != ids(listed_)) {
        dropAll(rows_);
        for (const RunningTimer& t : listed) {
            auto* row = new TimerRow(engine_, this);
            row->onSelect = [this, id = t.id] { Q_EMIT rowChosen(id); };
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this,
                    [this, row, id = t.id](QPoint at) { Q_EMIT rowMenuAsked(id, row->mapToGlobal(at)); });
            rows_.append(row);
        }
    }
    // Stored after the comparison, which needs the old list, and before tick, which reads the new
    // one.
    listed_ = listed;

    // The chips themselves hold what is shown, so the comparison needs no second copy. A changed
    // favourite mark alone also rebuilds them.
    QList<std::pair<TimerPreset, bool>> shownChips;
    for (const PresetChip* chip : chips_)
        shownChips.append({chip->preset(), chip->favorite()});
    if (shownChips != chips) {
        dropAll(chips_);
        for (const auto& entry : chips) {
            const TimerPreset& preset = entry.first;
            auto* chip = new PresetChip(preset, entry.second, this);
            connect(chip, &PresetChip::clicked, this, [this, preset] { Q_EMIT chipChosen(preset); });
            chip->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(chip, &QWidget::customContextMenuRequested, this,
                    [this, chip, preset](QPoint at) { Q_EMIT chipMenuAsked(preset, chip->mapToGlobal(at)); });
            chips_.append(chip);
        }
    }
    // Comes before layOut, which counts the hint's height only when it is not hidden.
    hint_->setVisible(hint);

    // Children added to a visible parent stay hidden until show(), so they are placed first and
    // appear where they belong.
    layOut(width(), true);
    for (QWidget* w : rows_)
        w->show();
    for (QWidget* w : chips_)
        w->show();
    tick();
    follow();
}

bool TimerListColumn::hintShown() const
{
    // isHidden looks at the hint's own flag; isVisible would also be false whenever the column
    // itself is off screen.
    return !hint_->isHidden();
}

int TimerListColumn::chipColumns(double width)
{
    // n columns need n · 104 + (n − 1) · 5 points, hence the gap added to the width. At 213 points
    // 218 / 109 gives 2 columns, at 212 just 1.
    return std::max(1, int(std::floor((width + chipGap) / (chipColumn + chipGap))));
}

int TimerListColumn::heightFor(int width) const
{
    return layOut(width, false);
}

int TimerListColumn::layOut(int width, bool place) const
{
    double y = 0;
    bool first = true;
    // Puts the gap before a section unless it is the first, so a column without rows starts its
    // chips at the top.
    const auto section = [&] {
        if (!first)
            y += sectionGap;
        first = false;
    };
    if (!rows_.isEmpty()) {
        section();
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            if (place)
                rows_[i]->setGeometry(0, int(y), width, int(TimerRow::rowHeight));
            // The gap goes only between rows: two rows take 34 + 4 + 34 = 72 points.
            y += TimerRow::rowHeight + (i + 1 < rows_.size() ? rowGap : 0);
        }
    }
    if (!chips_.isEmpty()) {
        section();
        const int columns = chipColumns(width);
        // The columns share the whole width: at 300 points there are 2, each (300 − 5) / 2 = 147.5
        // wide, the second starting at 152.5.
        const double columnWidth = (width - chipGap * (columns - 1)) / columns;
        for (qsizetype i = 0; i < chips_.size(); ++i) {
            const auto row = int(i / columns);
            const auto column = int(i % columns);
            if (place)
                chips_[i]->setGeometry(QRectF(column * (columnWidth + chipGap),
                                              y + row * (PresetChip::chipHeight + chipGap), columnWidth,
                                              PresetChip::chipHeight)
                                           .toRect());
        }
        // Division rounded up: 5 chips in 2 columns make (5 + 1) / 2 = 3 rows.
        const auto chipRows = int((chips_.size() + columns - 1) / columns);
        y += chipRows * PresetChip::chipHeight + (chipRows - 1) * chipGap;
    }
    if (!hint_->isHidden()) {
        y += hintGap;
        const int h = hint_->heightForWidth(width);
        if (place)
            hint_->setGeometry(0, int(y), width, h);
        y += h;
    }
    return int(std::ceil(y));
}

void TimerListColumn::resizeEvent(QResizeEvent* event)
{
    layOut(width(), true);
    QWidget::resizeEvent(event);
}

void TimerListColumn::tick()
{
    // One reading of the clock serves all rows, so their times belong to the same moment.
    const QDateTime now = clock_.now();
    for (qsizetype i = 0; i < rows_.size() && i < listed_.size(); ++i)
        rows_[i]->setTimer(listed_[i], now);
}

void TimerListColumn::follow()
{
    const bool running =
        std::any_of(listed_.begin(), listed_.end(), [](const RunningTimer& t) { return !t.paused(); });
    // Redraws run only while someone can see a time change. An active redraw is left alone, so
    // repeated setContent calls do not restart its second.
    if (isVisible() && running) {
        if (!redraw_.isActive())
            redraw_ = scheduler_.every(1, [this] { tick(); });
    } else {
        redraw_.cancel();
    }
}

void TimerListColumn::showEvent(QShowEvent* event)
{
    // No ticks come while the column is hidden, so the rows are brought up to date before they are
    // painted again.
    tick();
    follow();
    QWidget::showEvent(event);
}

void TimerListColumn::hideEvent(QHideEvent* event)
{
    follow();
    QWidget::hideEvent(event);
}
