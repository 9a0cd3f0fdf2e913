#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"
#include "shell/OpacityFade.h"

#include <memory>

class Clock;
class Compositor;
class CornerWebView;
class NotchPanel;
class WebLineView;

// The cat's web shot at home: a thread shoots from the cat to a top corner
// of the screen and a spider web stays hanging there until the cat next
// wakes, when it fades away. Both panels let every click through.
class CornerWeb {
public:
    static constexpr double side = 200;
    static constexpr double frameInterval = 1.0 / 30;
    // Ticks for the thread to reach the corner, and as many again it stays.
    static constexpr int shotTicks = 8;
    static constexpr double fadeOut = 0.8;

    // The web is drawn for the desktop as `compositor` finds it, and again
    // when a compositing manager starts or stops.
    CornerWeb(Scheduler& scheduler, const Clock& clock, Compositor& compositor);
    ~CornerWeb();

    // From the cat's point towards the top-right (or top-left) corner of
    // `visibleFrame`. Replaces a shot under way; a web already shown goes at once.
    void shoot(Point from, bool right, const Rect& visibleFrame);
    // Ends a shot, hides its thread and fades a shown web out.
    void clear();

    NotchPanel& panel() const { return *panel_; }
    CornerWebView& view() const { return *view_; }
    NotchPanel& shotPanel() const { return *shotPanel_; }
    WebLineView& shotView() const { return *shotView_; }
    // Raised each time a web is shown; a fade-out ends only when it is unchanged.
    int generation() const { return generation_; }

private:
    void showShot(Point from, Point to);
    void startWeb(Point corner, bool right);

    Scheduler& scheduler_;
    std::unique_ptr<NotchPanel> panel_;
    CornerWebView* view_;
    std::unique_ptr<NotchPanel> shotPanel_;
    WebLineView* shotView_;
    OpacityFade fade_;
    int generation_ = 0;
    TimerHandle shotTimer_;
    int shotStep_ = 0;
};
