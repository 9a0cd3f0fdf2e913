/*
 * Animates a thread shooting to a top corner and the web it leaves there, each in its own panel.
 * One repeating timer drives a shot: shoot() starts it, every tick redraws the thread through
 * showShot(), and startWeb() runs part-way through, so the web appears while the thread still
 * shows. clear() may come at any moment; it stops the timer and hands a visible web to the fade,
 * whose end hides the panel.
 */
#include "expression/effects/CornerWeb.h"

#include "cat/views/WebLineView.h"
#include "expression/effects/CornerWebView.h"
#include "platform/desktop/Compositor.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"

#include <algorithm>

// The fade is built from *panel_, so panel_ must stay declared before fade_: members are
// initialised in declaration order.
CornerWeb::CornerWeb(Scheduler& scheduler, const Clock& clock, Compositor& compositor)
    : scheduler_(scheduler)
    , panel_(std::make_unique<NotchPanel>(Rect{0, 0, side, side}))
    , view_(new CornerWebView)
    , shotPanel_(std::make_unique<NotchPanel>(Rect{}))
    , shotView_(new WebLineView)
    , fade_(*panel_, scheduler, clock)
{
    panel_->setLevel(WindowLevel::lowered);
    panel_->setContentView(view_);
    view_->setComposited(compositor.running());
    QObject::connect(&compositor, &Compositor::runningChanged, view_, &CornerWebView::setComposited);
    // The thread stays at the notch panel's level.
    shotPanel_->setContentView(shotView_);
}

// Defined here because the unique_ptr members need the complete NotchPanel, which the header only
// forward-declares.
CornerWeb::~CornerWeb() = default;

void CornerWeb::shoot(Point from, bool right, const Rect& visibleFrame)
{
    shotTimer_.cancel();
    // Hidden at once: a fade-out under way must not go on to dim the next web.
    fade_.cancel();
    panel_->hide();
    // One point inside the top corner.
    const Point corner{right ? visibleFrame.maxX() - 1 : visibleFrame.minX() + 1, visibleFrame.maxY() - 1};
    shotStep_ = 0;
    shotTimer_ = scheduler_.every(frameInterval, [this, from, corner, right] {
        ++shotStep_;
        // Tick 4 puts the thread's tip halfway, tick 8 at the corner; it then holds still until
        // tick 16 hides it.
        const double f = double(std::min(shotStep_, shotTicks)) / shotTicks;
        showShot(from, {from.x + (corner.x - from.x) * f, from.y + (corner.y - from.y) * f});
        if (shotStep_ == shotTicks)
            startWeb(corner, right);
        if (shotStep_ >= 2 * shotTicks) {
            shotTimer_.cancel();
            shotPanel_->hide();
        }
    });
}

void CornerWeb::showShot(Point from, Point to)
{
    // The 4-point margin keeps the box from having no width or height when the thread runs
    // straight up or sideways.
    const Rect frame = Rect{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                            std::abs(to.y - from.y)}
                           .insetBy(-4, -4)
                           .integral();
    if (frame != shotPanel_->frame())
        shotPanel_->setFrame(frame);
    shotView_->setLine({from.x - frame.x, from.y - frame.y}, {to.x - frame.x, to.y - frame.y});
    if (!shotPanel_->isVisible())
        shotPanel_->orderFrontRegardless();
}

void CornerWeb::startWeb(Point corner, bool right)
{
    // The web's corner point is the panel's top-right (or top-left) corner.
    panel_->setFrame({right ? corner.x - side : corner.x, corner.y - side, side, side});
    // shoot() may have cut a fade short, so full opacity is set again before the web shows.
    panel_->setWindowOpacity(1);
    ++generation_;
    view_->setWeb(14, right);
    panel_->orderFrontRegardless();
}

void CornerWeb::clear()
{
    shotTimer_.cancel();
    shotPanel_->hide();
    if (!panel_->isVisible())
        return;
    // A web started during the fade raises generation_, and the old callback then leaves the panel
    // alone.
    const int shown = generation_;
    fade_.to(0, fadeOut, [this, shown] {
        if (generation_ != shown)
            return;
        panel_->hide();
        panel_->setWindowOpacity(1);
    });
}
