#pragma once

#include "cat/brain/CatBrain.h"
#include "cat/cursor/ShakeDetector.h"
#include "cat/cursor/StillPointerCheck.h"
#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class Clock;
class InputMonitor;
class NotchPanel;

// Feeds the cat with the pointer and Caps Lock: tells the brain where the
// pointer is relative to the notch panel (only on a zone change or a move of
// a point or more in any direction, and nothing while it stays far away),
// lets the panel take clicks only while the pointer is over it, recognises a
// shaken pointer and reports Caps Lock switching on and off. Every movement
// also goes to `onMove` for the hub. Over the panel the zone follows the cat
// and the panel moving under a resting pointer. Main thread only; its timers
// die with it.
class CursorTracker : public QObject {
    Q_OBJECT
public:
    // How far around the panel the pointer counts as near.
    static constexpr double nearBelow = 220;
    static constexpr double nearSide = 260;
    // The band above the panel's bottom, and the distance beside the cat,
    // where the pointer is on the cat.
    static constexpr double catHeight = 34;
    static constexpr double catReach = 20;
    static constexpr double capsInterval = 1;

    CursorTracker(CatBrain& brain, NotchPanel* panel, InputMonitor& input, Clock& clock, Scheduler& scheduler,
                  QObject* parent = nullptr);

    // Where `p` lies relative to the panel's frame; `catX` (from the panel's
    // left edge) only while the cat is at home.
    static CursorZone zoneOf(Point p, const Rect& panel, std::optional<double> catX);

    void start();
    void stop();
    bool running() const { return running_; }
    CursorZone zone() const { return zone_.value_or(CursorZone::far); }
    // The pointer is over the panel, which then takes clicks.
    bool hovering() const { return hover_.isOn(); }

    // Every position the pointer moved to, in model coordinates.
    std::function<void(Point)> onMove;

private:
    // The pointer moved.
    void update();
    // Where the pointer at `p` is now, told to the cat when that changed.
    void judge(Point p);
    void checkCaps();
    void setHover(bool on);

    CatBrain& brain_;
    QPointer<NotchPanel> panel_;
    InputMonitor& input_;
    Clock& clock_;
    Scheduler& scheduler_;
    StillPointerCheck hover_;
    TimerHandle capsTimer_;
    // What the cat was last told; none after a stop, when the paused cat may
    // have missed the pointer's moves.
    std::optional<CursorZone> zone_ = CursorZone::far;
    // Where the pointer was last told, from the panel's bottom-left.
    Point last_{-10000, -10000};
    bool capsOn_ = false;
    ShakeDetector shake_;
    bool running_ = false;
};
