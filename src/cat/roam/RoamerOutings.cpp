// The roamer's other outings: a hunt for the resting pointer, a hide behind a
// window's top, and a shove of the focused window through the window manager.

#include "cat/roam/Roamer.h"

#include "cat/roam/RoamText.h"
#include "platform/core/Random.h"
#include "platform/desktop/RunningApplications.h"
#include "platform/desktop/WindowList.h"
#include "platform/desktop/WindowMover.h"
#include "platform/input/InputMonitor.h"
#include "platform/log/DebugLog.h"
#include "shell/NotchPanel.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointer a hunt aims at keeps this far from the screen's sides, this
// high above its bottom and this far below the notch panel.
constexpr double huntSide = 40;
constexpr double huntBottom = 20;
constexpr double huntBelowNotch = 30;
// The hunt's ground lies this far under the pointer.
constexpr double huntGroundBelow = 12;
// A hide: the spot this far inside the ground (which keeps off the
// screen's top, WindowTops::ground); for so long.
constexpr double hideInset = 10;
constexpr double hideTime = 300;
constexpr double hideRetry = 0.5;
// The push: eight steps this far apart, easing out over this distance; the
// distance moved is read this long after the last one.
constexpr int pushSteps = 8;
constexpr double pushStepTime = 0.03;
constexpr double pushDistance = 90;
constexpr double pushSettle = 0.2;

} // namespace

// Returns the refusal text, or nullopt when the pointer may be hunted. With y growing upwards, a
// screen from 0 to 1440 across and 0 at the bottom, and a notch panel whose lower edge is at 860,
// accepts x from 40 to 1400 and y from 20 to 830, both ends included.
std::optional<QString> Roamer::cursorRefusal(Point p, const ScreenInfo& screen) const
{
    const Rect& s = screen.frame;
    if (p.x < s.minX() + huntSide || p.x > s.maxX() - huntSide || p.y < s.minY() + huntBottom ||
        p.y > home_->frame().minY() - huntBelowNotch)
        return QStringLiteral("курсор не на том экране или слишком близко к вырезу");
    return std::nullopt;
}

// Returns false in every case, so a caller can refuse and return in one statement. The reason is
// remembered even when it is not logged; a hunt that starts clears it, so the same refusal is
// logged again afterwards.
bool Roamer::refuseHunt(const QString& reason, bool force)
{
    // The same refusal every typing check is told once.
    if (force || lastHuntFail_ != reason)
        DebugLog::write("roam", "охоты не будет:", reason);
    lastHuntFail_ = reason;
    return false;
}

// `force` skips only `allowed` and the silencing of repeated refusals; the other checks still
// apply. A cat already on a walk takes the shorter path in huntFromWalk, which asks neither
// `allowed` nor `prepare`.
bool Roamer::tryHunt(bool force)
{
    if (mode_ == RoamMode::walk)
        return huntFromWalk();
    if (!running_ || mode_ != RoamMode::none)
        return refuseHunt(QStringLiteral("уже снаружи или пауза"), force);
    if (!force && allowed && !allowed())
        return refuseHunt(QStringLiteral("тихо: язычок спрятан или идёт видео"), false);
    if (prepare && !prepare())
        return refuseHunt(QStringLiteral("язычок выезжает"), force);
    if (!brain_.canRoam())
        return refuseHunt(QStringLiteral("кот занят или спит"), force);
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen)
        return refuseHunt(QStringLiteral("нет экрана"), force);
    const Point p = services_.input.pointerLocation();
    if (const std::optional<QString> why = cursorRefusal(p, *screen))
        return refuseHunt(*why, force);
    if (const std::optional<WindowTops::FrontWindow> front = frontWindow(); front && front->fullScreen)
        return refuseHunt(QStringLiteral("полноэкранный режим"), force);
    mode_ = RoamMode::hunt;
    lastHuntFail_.reset();
    DebugLog::write("roam", "охота: курсор", std::lround(p.x), std::lround(p.y));
    const Rect& s = screen->frame;
    // The origin's x is 0, so the ground's limits are plain screen coordinates. They use the same
    // side margin as cursorRefusal, which keeps the pointer above the ground: a pointer at y 500
    // gives ground at 488.
    brain_.roamHunt(p, CatGround{{0, p.y - huntGroundBelow}, s.minX() + huntSide, s.maxX() - huntSide, 0});
    return true;
}

// Turns a walk into a hunt without going home first. Each refusal comes before any state changes,
// so a refused hunt leaves the walk and its window poll as they were.
bool Roamer::huntFromWalk()
{
    if (!brain_.canHop())
        return refuseHunt(QStringLiteral("кот в прыжке"), false);
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen)
        return refuseHunt(QStringLiteral("нет экрана"), false);
    const Point p = services_.input.pointerLocation();
    if (const std::optional<QString> why = cursorRefusal(p, *screen))
        return refuseHunt(*why, false);
    // The cat is leaving the window's top, so the roamer stops following that window and forgets
    // its ids before the brain starts the hunt.
    stopWindowPoll();
    mode_ = RoamMode::hunt;
    windowID_.reset();
    pendingID_.reset();
    onWindow_ = false;
    lastHuntFail_.reset();
    DebugLog::write("roam", "охота с окна: курсор", std::lround(p.x), std::lround(p.y));
    const Rect& s = screen->frame;
    brain_.roamHuntFromWalk(p, CatGround{{0, p.y - huntGroundBelow}, s.minX() + huntSide, s.maxX() - huntSide, 0});
    return true;
}

bool Roamer::refuseHide(const QString& reason)
{
    DebugLog::write("roam", "пряток не будет:", reason);
    return false;
}

bool Roamer::tryHide(bool force)
{
    if (!running_ || mode_ != RoamMode::none)
        return refuseHide(QStringLiteral("уже снаружи или пауза"));
    if (!force && allowed && !allowed())
        return refuseHide(QStringLiteral("тихо: язычок спрятан или идёт видео"));
    // Only a forced hide tries again. The retry goes through all the checks from the top and may
    // post another, until the notch is ready or a different check refuses. The call still returns
    // false, though a hide may follow.
    if (prepare && !prepare()) {
        if (force)
            services_.scheduler.post(hideRetry, this, [this] { tryHide(true); });
        return refuseHide(QStringLiteral("язычок выезжает"));
    }
    if (!brain_.canRoam())
        return refuseHide(QStringLiteral("кот занят или спит"));
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen)
        return refuseHide(QStringLiteral("нет экрана"));
    const Rect& s = screen->frame;
    const WindowTops::Snapshot shot = snapshot(s);
    if (!shot.menuBarShown)
        return refuseHide(QStringLiteral("полноэкранный режим"));
    std::vector<std::pair<quint32, CatGround>> candidates;
    for (const WindowTops::Win& w : shot.windows) {
        if (!WindowTops::bigEnough(w.frame))
            continue;
        if (const std::optional<CatGround> g = ground(w.id, shot, s))
            candidates.emplace_back(w.id, *g);
    }
    if (candidates.empty())
        return refuseHide(QStringLiteral("нет окна с видимым верхним краем"));
    // The upper bound is the last index, so the list must not be empty here. The names refer into
    // `candidates`, which must stay unchanged while they are used.
    const auto& [id, g] = candidates[std::size_t(services_.random.integer(0, int(candidates.size()) - 1))];
    // x is measured from the ground's origin, like minX and maxX. Limits of 100 and 500 give a
    // spot from 110 to 490. On a narrow ground, 100 to 115, the upper end would be 105, below the
    // lower one, so max raises it to 110 and the range shrinks to one point.
    const double x = services_.random.uniform(g.minX + hideInset, std::max(g.minX + hideInset, g.maxX - hideInset));
    setWindow(RoamMode::hide, id, g);
    DebugLog::write("roam", "прятки: окно", id, "земля", RoamText::ground(g));
    brain_.roamHide(g, x, hideTime);
    startWindowPoll();
    return true;
}

bool Roamer::refuseShove(const QString& reason)
{
    DebugLog::write("roam", "толчка не будет:", reason);
    return false;
}

bool Roamer::tryShove()
{
    if (!services_.mover.trusted())
        return refuseShove(QStringLiteral("нет доступа Accessibility"));
    if (!running_ || mode_ != RoamMode::none)
        return refuseShove(QStringLiteral("уже снаружи или пауза"));
    if (prepare && !prepare())
        return refuseShove(QStringLiteral("язычок выезжает"));
    if (!brain_.canRoam())
        return refuseShove(QStringLiteral("кот занят или спит"));
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen || !services_.applications.frontmostProcess())
        return refuseShove(QStringLiteral("нет экрана"));
    const std::optional<WindowTops::FrontWindow> front = frontWindow();
    if (!front)
        return refuseShove(QStringLiteral("нет активного окна"));
    const WindowTops::Snapshot shot = snapshot(screen->frame);
    if (!shot.menuBarShown)
        return refuseShove(QStringLiteral("полноэкранный режим"));
    const std::optional<CatGround> g = ground(front->id, shot, screen->frame);
    if (!g)
        return refuseShove(QStringLiteral("край окна не подходит или закрыт"));
    const std::optional<quint32> focused = services_.mover.focusedWindow();
    if (!focused)
        return refuseShove(QStringLiteral("окно не отдаётся через Accessibility"));
    // Two ids are kept: the mover's focused window is the one to push, while the front window
    // found through the window tops is the ground the cat walks on.
    shoveWindow_ = focused;
    setWindow(RoamMode::shove, front->id, *g);
    DebugLog::write("roam", "толкаем окно", RoamText::frame(front->frame));
    // The cat aims for the point under the notch's middle, converted to the ground's own
    // coordinates: a middle at 720 and an origin at 200 give 520 before clamping.
    brain_.roamShove(*g, g->clamp(home_->frame().midX() - g->origin.x));
    startWindowPoll();
    return true;
}

// Looks the window up afresh, since it may have closed while the cat was on its way, then queues
// all the steps at once.
void Roamer::shove()
{
    if (mode_ != RoamMode::shove || !shoveWindow_)
        return;
    const quint32 id = *shoveWindow_;
    const QList<DesktopWindow> list = services_.windows.windows();
    const auto window = std::find_if(list.begin(), list.end(), [id](const DesktopWindow& w) { return w.id == id; });
    if (window == list.end()) {
        DebugLog::write("roam", "окно пропало до толчка — толчка нет");
        return;
    }
    // Its top-left corner; only y changes, whatever the window does meanwhile.
    const Point start{window->frame.minX(), window->frame.maxY()};
    // Steps already queued hold the number of their own push, so a newer push makes them return
    // without moving anything.
    const int generation = ++pushGeneration_;
    for (int i = 1; i <= pushSteps; ++i)
        services_.scheduler.post(i * pushStepTime, this, [this, generation, i, id, start] {
            if (mode_ != RoamMode::shove || generation != pushGeneration_)
                return;
            // `done` is the share of time left, and its square slows the motion towards the end:
            // step 1 is about 21 points down, step 4 is 67.5 and step 8 the full 90. Each target
            // is counted from `start`, so a step that fails to move the window adds no error to
            // the next.
            const double done = 1 - double(i) / pushSteps;
            services_.mover.moveFrame(id, {start.x, start.y - pushDistance * (1 - done * done)});
            // Polled after each move so the cat keeps up with the window instead of waiting for
            // the poll's timer.
            pollWindow();
            if (i == pushSteps)
                services_.scheduler.post(pushSettle, this, [this, id, start] { reportPush(id, start); });
        });
    if (onSwat)
        onSwat();
}

void Roamer::reportPush(quint32 id, Point start)
{
    // The window manager may have refused or clamped the move: what counts is
    // where the window is now.
    const QList<DesktopWindow> list = services_.windows.windows();
    const auto window = std::find_if(list.begin(), list.end(), [id](const DesktopWindow& w) { return w.id == id; });
    // A window that has gone, or has ended up higher than it started, counts as 0.
    const double moved = window == list.end() ? 0 : std::max(0.0, start.y - window->frame.maxY());
    DebugLog::write("roam", "толкнул окно на", std::lround(moved), "pt");
}
