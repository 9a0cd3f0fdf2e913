#pragma once

#include "tabs/timers/TimerPreset.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class BigTimerView;
class CatTimer;
class Clock;
class Haptics;
class QMenu;
class QScrollArea;
class Scheduler;
class TimerListColumn;
class TimerPickArea;

// The timers page of the shelf panel. On the left it sets up a new timer on
// three drum wheels or shows one timer large; on the right it lists the other
// timers and offers the favourite and recent presets as one-click chips. It
// keeps no timer data of its own: it reads the engine, changes it only
// through the engine's operations, and redraws when the engine changes. Its
// own state is the wheels, the name being typed, which timer shows large and
// whether the user asked for the setting area; a page made afresh starts
// with all of them at their beginning.
class TimerTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr double pageHeight = 126;
    static constexpr double leftWidth = 196;
    static constexpr double columnGap = 12;

    TimerTabView(CatTimer& timer, Clock& clock, Scheduler& scheduler, Haptics& haptics,
                 QWidget* parent = nullptr);
    ~TimerTabView() override;

    // The timer shown large: none while the setting area shows.
    std::optional<QUuid> current() const;
    std::optional<QUuid> selected() const { return selected_; }
    bool picking() const { return picking_; }
    // The favourites, then the recent presets that are no favourite.
    QList<TimerPreset> chips() const;

    TimerPickArea& pickArea() const { return *pick_; }
    BigTimerView& bigView() const { return *big_; }
    TimerListColumn& listColumn() const { return *list_; }

    // Starts a timer from the wheels and the typed name; nothing at 0 s.
    void start();
    // The context menu of a timer (its ring and its row): its colour and
    // whether it is a favourite. None for a timer that has gone.
    std::unique_ptr<QMenu> colorMenu(const QUuid& id) const;
    std::unique_ptr<QMenu> chipMenu(const TimerPreset& preset) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Everything shown, from the engine and the view's state.
    void refresh();
    void layOutList();
    void startPreset(const TimerPreset& preset);
    void popUp(std::unique_ptr<QMenu> menu, QPoint at);

    CatTimer& timer_;
    std::optional<QUuid> selected_;
    bool picking_ = false;
    TimerPickArea* pick_;
    BigTimerView* big_;
    QScrollArea* scroll_;
    TimerListColumn* list_;
};
