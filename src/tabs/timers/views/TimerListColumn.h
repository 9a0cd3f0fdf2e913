#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/timers/RunningTimer.h"
#include "tabs/timers/TimerPreset.h"

#include <QList>
#include <QWidget>

class CatTimer;
class Clock;
class PresetChip;
class QLabel;
class TimerRow;

// The right column of the timers tab: the timers not shown large, one row
// each, then the presets as chips in columns at least 104 points wide, or a
// hint when there is nothing at all. It is as tall as its content.
class TimerListColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr double rowGap = 4;
    static constexpr double sectionGap = 6;
    static constexpr double chipColumn = 104;
    static constexpr double chipGap = 5;
    static constexpr double hintGap = 8;

    TimerListColumn(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent = nullptr);

    // `chips` are the presets in order, each with whether it is a favourite.
    void setContent(const QList<RunningTimer>& listed, const QList<std::pair<TimerPreset, bool>>& chips,
                    bool hint);

    QList<TimerRow*> rows() const { return rows_; }
    QList<PresetChip*> chips() const { return chips_; }
    bool hintShown() const;

    // The height the content takes at a width.
    int heightFor(int width) const;
    // Chip columns at a width: as many of 104 points as fit, at least one.
    static int chipColumns(double width);
    // Seconds between redraws of the rows; 0 while none runs or the column is hidden.
    double redrawInterval() const { return redraw_.isActive() ? 1.0 : 0.0; }

Q_SIGNALS:
    void rowChosen(const QUuid& id);
    void rowMenuAsked(const QUuid& id, QPoint at);
    void chipChosen(const TimerPreset& preset);
    void chipMenuAsked(const TimerPreset& preset, QPoint at);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Rows and chips laid out at `width`; the height they take.
    int layOut(int width, bool place) const;
    // Hands every row its timer at this moment.
    void tick();
    void follow();

    CatTimer& engine_;
    Clock& clock_;
    Scheduler& scheduler_;
    QList<RunningTimer> listed_;
    QList<TimerRow*> rows_;
    QList<PresetChip*> chips_;
    QLabel* hint_;
    TimerHandle redraw_;
};
