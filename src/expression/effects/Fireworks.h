#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>

class FireworksView;
class NotchPanel;

// The cat's firework trick as a desktop overlay: one rocket from the cat to
// a point, its burst and sparks, 51 frames at 30 a second. Each launch takes
// its colours and pattern from a generator that starts alike at every start
// of the app, so successive fireworks differ. The panel follows the rocket
// and lets every click through.
class Fireworks {
public:
    static constexpr double frameInterval = 1.0 / 30;
    static constexpr int frames = 51;
    static constexpr double side = 244;

    explicit Fireworks(Scheduler& scheduler);
    ~Fireworks();

    // Launches from one point to another (model coordinates), replacing a
    // firework in flight.
    void launch(Point from, Point to);
    // Called once per launch, as it bursts.
    std::function<void()> onBurst;

    NotchPanel& panel() const { return *panel_; }
    FireworksView& view() const { return *view_; }
    int frameNo() const { return frameNo_; }

private:
    void place();
    void tick();

    Scheduler& scheduler_;
    std::unique_ptr<NotchPanel> panel_;
    FireworksView* view_;
    TimerHandle timer_;
    int frameNo_ = 0;
    std::uint64_t seed_ = 7;
};
