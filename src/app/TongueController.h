#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"
#include "shell/TongueMode.h"
#include "shell/TongueState.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class CatBrain;
class CatTimer;
class Clock;
class NotchPanel;

// Decides when the tongue shows and when it tucks itself away into the
// notch, slides its content in and out, keeps the notch panel's frame and
// alpha in step, and pauses the cat while it is tucked away in the automatic
// mode. It hosts the timers' progress strip in a click-through panel of its
// own right under the notch. Main thread only; every delayed step dies with
// the controller.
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

    // The strip's height under the notch, and what it leaves of the notch's width at each end.
    static constexpr double stripHeight = 4;
    static constexpr double stripInset = 10;

    // Reads the mode from "tongueMode"; a missing or unknown value is `automatic`.
    TongueController(CatBrain& brain, NotchPanel* panel, CatTimer& timers, Clock& clock, Scheduler& scheduler,
                     QObject* parent = nullptr);
    ~TongueController() override;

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

    // The strip's panel: it stays on the notch panel's level and is stacked
    // right above it. X11 has no window without width and, without a
    // compositor, shows a clear window black, so it is on screen only while
    // it has width and its view draws.
    NotchPanel& stripPanel() const { return *strip_; }
    // Hangs under the notch: 10 points in from each end, 4 points high.
    static Rect stripFrame(const Rect& notch);

    // May the cat run now (the tongue is not hidden and the screens are
    // awake); true while unset.
    std::function<bool()> canRun;
    // Is the shelf panel open; false while unset.
    std::function<bool()> shelfOpen;
    // Does a bubble hang from the tongue; false while unset.
    std::function<bool()> bubbleShown;

private:
    bool wantHidden() const;
    void collapse();
    // Slides the content up (raised) or down along `curve`.
    void slide(bool up, QEasingCurve::Type curve);
    // Puts the content up or down at once.
    void place(bool up);
    void applyFrame();
    void showStrip();

    TongueState state_;
    std::unique_ptr<NotchPanel> strip_;
    bool stripDraws_ = false;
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
    // The slide under way tucks the tongue away, and expand() asked it back.
    bool tucking_ = false;
    bool calledBack_ = false;
    bool pausedBrain_ = false;
    bool collapsed_ = false;
};
