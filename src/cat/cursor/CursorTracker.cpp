#include "cat/cursor/CursorTracker.h"

#include "platform/input/InputMonitor.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"

#include <cmath>

namespace {

constexpr double capsTolerance = 0.3;

} // namespace

CursorTracker::CursorTracker(CatBrain& brain, NotchPanel* panel, InputMonitor& input, Clock& clock,
                             Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , panel_(panel)
    , input_(input)
    , clock_(clock)
    , scheduler_(scheduler)
    , hover_(brain, panel, scheduler, [this] {
        if (running_ && panel_)
            judge(input_.pointerLocation());
    })
{
}

CursorZone CursorTracker::zoneOf(Point p, const Rect& f, std::optional<double> catX)
{
    const double rel = p.x - f.minX();
    if (catX && p.y >= f.minY() && p.y <= f.minY() + catHeight && std::abs(rel - *catX) <= catReach)
        return CursorZone::onCat;
    if (p.x >= f.minX() && p.x <= f.maxX() && p.y >= f.minY() && p.y <= f.maxY())
        return CursorZone::inside;
    if (p.y >= f.minY() - nearBelow && p.y <= f.maxY() && rel >= -nearSide && rel <= f.width + nearSide)
        return CursorZone::near;
    return CursorZone::far;
}

void CursorTracker::start()
{
    if (running_)
        return;
    running_ = true;
    connect(&input_, &InputMonitor::pointerMoved, this, &CursorTracker::update);
    connect(&input_, &InputMonitor::keyboardChanged, this, &CursorTracker::checkCaps);
    input_.setWatching(true);
    // A Caps Lock already on is not news.
    capsOn_ = input_.capsLock();
    // The poll finds what the desktop does not announce; where every change
    // is announced it would only wake the app.
    if (!input_.announcesEveryLockChange())
        capsTimer_ = scheduler_.every(
            capsInterval, [this] { checkCaps(); }, capsTolerance);
    update();
}

void CursorTracker::stop()
{
    if (!running_)
        return;
    running_ = false;
    disconnect(&input_, nullptr, this, nullptr);
    input_.setWatching(false);
    capsTimer_.cancel();
    setHover(false);
    // Reported afresh after the next start, far away too; the last place and the shake stay.
    zone_.reset();
}

void CursorTracker::update()
{
    if (!running_ || !panel_)
        return;
    const Point p = input_.pointerLocation();
    if (onMove)
        onMove(p);
    // The hub may have moved the panel just now (the tongue coming out).
    if (!panel_)
        return;
    judge(p);
    if (shake_.add(p, clock_.uptime()))
        brain_.send(CatEvent::cursorShake(p.x - panel_->frame().minX()));
}

void CursorTracker::judge(Point p)
{
    const Rect f = panel_->frame();
    const Point at{p.x - f.minX(), p.y - f.minY()};
    const std::optional<double> catX =
        brain_.place() == CatPlace::home ? std::optional<double>(brain_.x()) : std::nullopt;
    const CursorZone zone = zoneOf(p, f, catX);

    const bool changed = zone != zone_;
    const bool report =
        zone == CursorZone::far ? changed : changed || std::hypot(at.x - last_.x, at.y - last_.y) >= 1;
    if (report) {
        brain_.cursor(at, zone);
        last_ = at;
        if (changed)
            setHover(zone == CursorZone::onCat || zone == CursorZone::inside);
    }
    zone_ = zone;
}

void CursorTracker::setHover(bool on)
{
    if (panel_)
        panel_->setIgnoresMouseEvents(!on);
    // The cat may walk under a resting pointer: the zone is kept current.
    hover_.setOn(on);
}

void CursorTracker::checkCaps()
{
    const bool on = input_.capsLock();
    if (on == capsOn_)
        return;
    capsOn_ = on;
    DebugLog::write("caps", on ? "включён" : "выключен");
    if (CatSettings::on(CatSettings::Flag::caps))
        brain_.send(CatEvent::capsLock(on));
}
