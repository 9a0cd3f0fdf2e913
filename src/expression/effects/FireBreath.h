#pragma once

#include "cat/brain/CatBrain.h"
#include "expression/effects/FireColors.h"
#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>

class FireBreathView;
class NotchPanel;

// A dragon's fire breath as a desktop overlay above the notch panel: 32
// frames at 30 a second from the mouth to the target. While it burns it
// follows the mouth as the dragon moves, and recedes early once the mouth is
// lost (no dragon any more, turned away, or past the target). The panel lets
// every click through.
class FireBreath {
public:
    // Where the mouth is now; none once it is lost.
    using Follow = std::function<std::optional<CatBrain::Mouth>()>;

    static constexpr double frameInterval = 1.0 / 30;
    static constexpr int frames = 32;
    // Points around the flame's box.
    static constexpr double margin = 24;

    explicit FireBreath(Scheduler& scheduler);
    ~FireBreath();

    // Starts a breath from the mouth to the target, replacing one under way.
    void breathe(Point from, Point to, const FireColors& colors, Follow follow);

    NotchPanel& panel() const { return *panel_; }
    FireBreathView& view() const { return *view_; }
    int frameNo() const { return frameNo_; }

private:
    void place(Point from);
    void tick();

    Scheduler& scheduler_;
    std::unique_ptr<NotchPanel> panel_;
    FireBreathView* view_;
    TimerHandle timer_;
    int frameNo_ = 0;
    Follow follow_;
    Point target_;
    bool toRight_ = true;
};
