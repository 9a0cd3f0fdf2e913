#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"
#include "shell/TongueMode.h"
#include "shell/TongueState.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <functional>

class CatBrain;
class Clock;
class NotchPanel;

// Decides when the tongue shows and when it tucks itself away into the
// notch, slides its content in and out, keeps the notch panel's frame and
// alpha in step, and pauses the cat while it is tucked away in the automatic
// mode. Main thread only; every delayed step dies with the controller.
class TongueController : public QObject {
    Q_OBJECT
public:
    static constexpr double hideDelay = 3.0;
    static constexpr double slideDuration = 0.25;
    // The pause between a slide's end and the look that follows it.
    static constexpr double settleGap = 0.02;
    // The proximity zone reaches this far beside and below the open frame.
    static constexpr double zoneSide = 40;
    static constexpr double zoneBelow = 60;

    // Reads the mode from "tongueMode"; a missing or unknown value is `automatic`.
    TongueController(CatBrain& brain, NotchPanel* panel, Clock& clock, Scheduler& scheduler,
                     QObject* parent = nullptr);

    TongueState& state() { return state_; }
    TongueMode mode() const { return mode_; }
    bool collapsed() const { return collapsed_; }
    // A slide in or out is under way.
    bool animating() const { return animating_; }
    // The tongue paused the cat when it tucked itself away.
    bool pausedBrain() const { return pausedBrain_; }
    bool hidePending() const { return hideWork_.isActive(); }
    bool cursorClose() const { return cursorClose_; }
    bool asleep() const { return asleep_; }
    // Written by the hub when the cat falls asleep or wakes.
    void setAsleep(bool asleep) { asleep_ = asleep; }

    // The open frame (the notch and the strip below it), the notch, and
    // whether the notch is the panel's own stand-in.
    void setFrames(const Rect& full, const Rect& notch, bool fake);
    // Stores the mode under "tongueMode" and applies it.
    void setMode(TongueMode mode);
    // Every pointer position, in model coordinates.
    void cursorMoved(Point point);
    // Brings the tongue out. True when it already was out and still, so the
    // caller may act at once; false while it slides out.
    bool expand();
    // Arms the auto-hide when the tongue wants to tuck itself away, else cancels it.
    void evaluate();

    // May the cat run now (the tongue is not hidden and the screens are
    // awake); true while unset.
    std::function<bool()> canRun;
    // Is the shelf panel open; false while unset.
    std::function<bool()> shelfOpen;

private:
    bool wantHidden() const;
    void collapse();
    // Slides the content up (raised) or down along `curve`.
    void slide(bool up, QEasingCurve::Type curve);
    // Puts the content up or down at once.
    void place(bool up);
    void applyFrame();

    TongueState state_;
    TongueMode mode_ = TongueMode::automatic;
    CatBrain& brain_;
    QPointer<NotchPanel> panel_;
    Clock& clock_;
    Scheduler& scheduler_;
    Rect full_;
    Rect notch_;
    bool fake_ = false;
    bool asleep_ = false;
    bool cursorClose_ = false;
    TimerHandle hideWork_;
    TimerHandle slideTimer_;
    bool animating_ = false;
    bool pausedBrain_ = false;
    bool collapsed_ = false;
};
