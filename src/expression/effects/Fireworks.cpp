/*
 * Flies one firework in a panel that moves with it. launch() prepares path, sparks and first
 * frame, then a timer steps the frames, with place() recentring the panel each time, until the
 * panel is hidden.
 */
#include "expression/effects/Fireworks.h"

#include "expression/effects/FireworksView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"

#include <cmath>

Fireworks::Fireworks(Scheduler& scheduler)
    : scheduler_(scheduler)
    , panel_(std::make_unique<NotchPanel>(Rect{}))
    , view_(new FireworksView)
{
    panel_->setLevel(WindowLevel::lowered);
    panel_->setContentView(view_);
}

Fireworks::~Fireworks() = default;

void Fireworks::launch(Point from, Point to)
{
    timer_.cancel();
    view_->setPath(from, to);
    // The advanced state is stored back, so the next launch continues the sequence and gets other
    // sparks.
    seed_ = FireworksView::Generator{seed_}.step();
    view_->makeSparks(seed_);
    frameNo_ = 0;
    view_->setFrameNo(0);
    // Comes after setPath() and the frame reset, since it reads both to find the rocket.
    place();
    panel_->orderFrontRegardless();
    timer_ = scheduler_.every(frameInterval, [this] { tick(); });
}

void Fireworks::tick()
{
    ++frameNo_;
    // Tested by equality, so later frames of the same launch do not call it again.
    if (frameNo_ == FireworksView::burstFrame && onBurst)
        onBurst();
    if (frameNo_ < frames) {
        view_->setFrameNo(frameNo_);
        place();
    } else {
        timer_.cancel();
        panel_->hide();
    }
}

// The panel stays centred on the rocket and, after the burst, on the burst point.
void Fireworks::place()
{
    const Point at = frameNo_ >= FireworksView::burstFrame
                         ? view_->to()
                         : FireworksView::rocketAt(view_->from(), view_->to(), frameNo_);
    const Point origin{std::round(at.x - side / 2), std::round(at.y - side / 2)};
    if (panel_->frame() != Rect{origin.x, origin.y, side, side})
        panel_->setFrame({origin.x, origin.y, side, side});
    view_->setOrigin(origin);
}
