/*
 * Runs a flame overlay that tracks a moving mouth towards a fixed target. breathe() sets up the
 * view and starts a timer; each tick asks follow_ for the mouth, refits the panel through place()
 * and shows the next frame, until the last one hides the panel. Without a follow_ the flame stays
 * where it started.
 */
#include "expression/effects/FireBreath.h"

#include "expression/effects/FireBreathView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"

#include <cmath>

FireBreath::FireBreath(Scheduler& scheduler)
    : scheduler_(scheduler)
    , panel_(std::make_unique<NotchPanel>(Rect{}))
    , view_(new FireBreathView)
{
    panel_->setLevel(WindowLevel::raised);
    panel_->setContentView(view_);
}

FireBreath::~FireBreath() = default;

void FireBreath::breathe(Point from, Point to, const FireColors& colors, Follow follow)
{
    timer_.cancel();
    follow_ = std::move(follow);
    // Set before place(), which spans its box from the mouth to target_.
    target_ = to;
    toRight_ = from.x < to.x;
    view_->setTo(to);
    view_->setColors(colors);
    place(from);
    frameNo_ = 0;
    view_->setFrameNo(0);
    panel_->orderFrontRegardless();
    timer_ = scheduler_.every(frameInterval, [this] { tick(); });
}

void FireBreath::place(Point from)
{
    view_->setFrom(from);
    const Rect frame = Rect{std::min(target_.x, from.x), std::min(target_.y, from.y), std::abs(from.x - target_.x),
                            std::abs(from.y - target_.y)}
                           .insetBy(-margin, -margin)
                           .integral();
    if (frame != panel_->frame())
        panel_->setFrame(frame);
    view_->setOrigin(frame.origin());
}

void FireBreath::tick()
{
    ++frameNo_;
    if (follow_) {
        const std::optional<CatBrain::Mouth> mouth = follow_();
        const double ahead = mouth ? target_.x - mouth->point.x : 0;
        // For a flame to the right with the target at x 100, a mouth at 91 still holds, but one at
        // 93 is only 7 points short and counts as lost.
        if (mouth && mouth->facingRight == toRight_ && (toRight_ ? ahead > 8 : ahead < -8)) {
            place(mouth->point);
        } else if (frameNo_ < FireBreathView::recedeFrame) {
            // The mouth is lost: the flame recedes from now on.
            frameNo_ = FireBreathView::recedeFrame;
            view_->setFrameNo(frameNo_);
            return;
        }
    }
    // Frame 31 is the last drawn; tick 32 stops the timer and hides the panel.
    if (frameNo_ < frames) {
        view_->setFrameNo(frameNo_);
    } else {
        timer_.cancel();
        panel_->hide();
    }
}
