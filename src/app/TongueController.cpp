#include "app/TongueController.h"

#include "cat/brain/CatBrain.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"
#include "tabs/timers/views/TimerStripView.h"

#include <algorithm>

namespace {

const QString modeKey = QStringLiteral("tongueMode");
// How often a slide redraws.
constexpr double slideFrame = 1.0 / 60;

} // namespace

TongueController::TongueController(CatBrain& brain, NotchPanel* panel, CatTimer& timers, Clock& clock,
                                   Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , strip_(std::make_unique<NotchPanel>(Rect{}))
    , brain_(brain)
    , panel_(panel)
    , clock_(clock)
    , scheduler_(scheduler)
{
    const std::optional<QString> stored = Defaults::standard().string(modeKey);
    mode_ =
        stored ? fromRawValue<TongueMode>(*stored).value_or(TongueMode::automatic) : TongueMode::automatic;

    // Made after the notch panel, so among the panels of its level it is raised after it.
    auto* view = new TimerStripView(state_, timers, clock, scheduler);
    strip_->setContentView(new CatHostingView(view));
    stripDraws_ = view->shown().has_value();
    connect(view, &TimerStripView::drawsChanged, this, [this](bool draws) {
        stripDraws_ = draws;
        showStrip();
    });
}

TongueController::~TongueController() = default;

Rect TongueController::stripFrame(const Rect& notch)
{
    return {notch.minX() + stripInset, notch.minY() - stripHeight, std::max(notch.width - 2 * stripInset, 0.0),
            stripHeight};
}

void TongueController::showStrip()
{
    if (stripDraws_ && strip_->frame().width > 0) {
        if (!strip_->isVisible())
            strip_->orderFrontRegardless();
    } else {
        strip_->hide();
    }
}

void TongueController::setFrames(const Rect& full, const Rect& notch, bool fake)
{
    full_ = full;
    notch_ = notch;
    fake_ = fake;
    state_.setLift(fake ? full.height : TongueState::defaultLift);
    applyFrame();
    strip_->setFrame(stripFrame(notch));
    showStrip();
    evaluate();
}

void TongueController::applyFrame()
{
    if (!panel_)
        return;
    panel_->setWindowOpacity(fake_ && collapsed_ ? 0 : 1);
    panel_->setFrame(collapsed_ ? notch_ : full_);
}

void TongueController::setMode(TongueMode mode)
{
    mode_ = mode;
    Defaults::standard().set(modeKey, rawValue(mode));
    DebugLog::write("tongue", "режим", mode);
    if (mode == TongueMode::always)
        expand();
    else
        evaluate();
}

void TongueController::cursorMoved(Point point)
{
    // The open frame's zone, also while the tongue is tucked away.
    const Rect& f = full_;
    const bool close = point.x >= f.minX() - zoneSide && point.x <= f.maxX() + zoneSide &&
                       point.y >= f.minY() - zoneBelow && point.y <= f.maxY();
    if (close == cursorClose_)
        return;
    cursorClose_ = close;
    if (close)
        expand();
    else
        evaluate();
}

bool TongueController::wantHidden() const
{
    if (cursorClose_)
        return false;
    if (shelfOpen && shelfOpen())
        return false;
    if (bubbleShown && bubbleShown())
        return false;
    if (brain_.place() != CatPlace::home || brain_.outing() != Outing::none ||
        brain_.activity() != Activity::idle)
        return false;
    switch (mode_) {
    case TongueMode::always:
        return false;
    case TongueMode::whenAsleep:
        return asleep_;
    case TongueMode::automatic:
        return true;
    }
    return false;
}

void TongueController::evaluate()
{
    if (collapsed_ || animating_)
        return;
    if (!wantHidden()) {
        hideWork_.cancel();
        return;
    }
    // The delay counts from the first look that wanted the tongue away.
    if (hideWork_.isActive())
        return;
    hideWork_ = scheduler_.after(hideDelay, [this] {
        if (wantHidden())
            collapse();
    });
}

void TongueController::collapse()
{
    if (collapsed_ || animating_)
        return;
    DebugLog::write("tongue", "прячется");
    animating_ = true;
    tucking_ = true;
    slide(true, QEasingCurve::InQuad);
    scheduler_.post(slideDuration + settleGap, this, [this] {
        animating_ = false;
        tucking_ = false;
        // The cursor came close, the shelf opened, the cat got up or someone
        // called the tongue out meanwhile.
        if (calledBack_ || !wantHidden()) {
            calledBack_ = false;
            slide(false, QEasingCurve::OutQuad);
            evaluate();
            return;
        }
        collapsed_ = true;
        state_.setCollapsed(true);
        place(false);
        applyFrame();
        if (mode_ == TongueMode::automatic) {
            brain_.settle();
            brain_.pause();
            pausedBrain_ = true;
        }
    });
}

bool TongueController::expand()
{
    hideWork_.cancel();
    if (!collapsed_) {
        // A tuck-away under way turns back when its slide ends: whoever
        // called has something to show on the tongue.
        calledBack_ = tucking_;
        evaluate();
        return !animating_;
    }
    collapsed_ = false;
    DebugLog::write("tongue", "выезжает");
    // The content stands raised, out of sight, and then slides down into view.
    state_.setCollapsed(false);
    place(true);
    applyFrame();
    if (pausedBrain_) {
        pausedBrain_ = false;
        // Otherwise the hub resumes the cat once it may run.
        if (!canRun || canRun())
            brain_.resume();
    }
    animating_ = true;
    scheduler_.post(settleGap, this, [this] {
        slide(false, QEasingCurve::OutQuad);
        scheduler_.post(slideDuration, this, [this] {
            animating_ = false;
            evaluate();
        });
    });
    return false;
}

void TongueController::slide(bool up, QEasingCurve::Type curve)
{
    state_.setUp(up);
    const double from = state_.raised();
    const double to = up ? 1 : 0;
    const double start = clock_.uptime();
    const QEasingCurve easing(curve);
    slideTimer_ = scheduler_.every(slideFrame, [this, from, to, start, easing] {
        // Frame times add up to the slide's end only to within rounding.
        const double t = std::min((clock_.uptime() - start) / slideDuration + 1e-9, 1.0);
        state_.setRaised(from + (to - from) * easing.valueForProgress(t));
        if (t >= 1)
            slideTimer_.cancel();
    });
}

void TongueController::place(bool up)
{
    slideTimer_.cancel();
    state_.setUp(up);
    state_.setRaised(up ? 1 : 0);
}
