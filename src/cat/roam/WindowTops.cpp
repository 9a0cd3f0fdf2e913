#include "cat/roam/WindowTops.h"

#include <algorithm>
#include <cmath>

namespace WindowTops {

namespace {

// A top lower than this above the screen's bottom is not walked on.
constexpr double lowestTop = 60;
// Nor one closer than this under the screen's top (a walk's or a hide's):
// the cat on it would stand mostly off the screen (a maximised window's
// top, where no top panel holds the screen's first rows, left it only its
// feet).
constexpr double headroom = 40;
// The cat keeps this far from a top's ends.
constexpr double endMargin = 30;
// A window in front covers the top when it reaches this close above it, or
// this far below it; its sides are widened by `coverMargin`.
constexpr double coverAbove = 30;
constexpr double coverBelow = 2;
constexpr double coverMargin = 6;
// The notch panel is grown by this at each side.
constexpr double homeMargin = 20;
constexpr double shortestStretch = 80;
constexpr double nearReach = 10;
// A hop lands this far inside the other stretch, spans at most `farthestHop`
// each way, and either climbs `leastClimb` or crosses `leastGap`.
constexpr double landingInset = 10;
constexpr double farthestHop = 300;
constexpr double leastClimb = 8;
constexpr double leastGap = 40;

bool seen(const DesktopWindow& window, qint64 ourPid)
{
    return window.ordinary() && window.pid != ourPid && (!window.alpha || *window.alpha > faintest);
}

struct Stretch {
    double start;
    double end;
};

} // namespace

bool bigEnough(const Rect& frame)
{
    return frame.width >= smallestWidth && frame.height >= smallestHeight;
}

Snapshot snapshot(const QList<DesktopWindow>& windows, bool menuBarShown, qint64 ourPid)
{
    Snapshot shot;
    shot.menuBarShown = menuBarShown;
    for (const DesktopWindow& window : windows)
        if (seen(window, ourPid))
            shot.windows.push_back({window.id, window.frame});
    return shot;
}

std::optional<FrontWindow> frontWindow(const QList<DesktopWindow>& windows, std::optional<qint64> frontmost,
                                       qint64 ourPid)
{
    if (!frontmost || *frontmost == ourPid)
        return std::nullopt;
    for (const DesktopWindow& window : windows)
        if (seen(window, ourPid) && window.pid == frontmost && bigEnough(window.frame))
            return FrontWindow{window.id, window.frame, window.fullScreen};
    return std::nullopt;
}

std::optional<CatGround> ground(quint32 id, const Snapshot& snapshot, const Rect& screen,
                                const std::optional<Rect>& home, std::optional<double> near)
{
    const auto it = std::find_if(snapshot.windows.begin(), snapshot.windows.end(),
                                 [id](const Win& w) { return w.id == id; });
    if (it == snapshot.windows.end())
        return std::nullopt;
    const Rect& w = it->frame;
    const double top = w.maxY();
    const double left = std::max(w.minX(), screen.minX()) + endMargin;
    const double right = std::min(w.maxX(), screen.maxX()) - endMargin;
    if (w.midX() < screen.minX() || w.midX() > screen.maxX() || top > screen.maxY() - headroom ||
        top < screen.minY() + lowestTop || left >= right)
        return std::nullopt;

    std::vector<Rect> covers;
    for (auto front = snapshot.windows.begin(); front != it; ++front)
        covers.push_back(front->frame);
    if (home)
        covers.push_back(home->insetBy(-homeMargin, 0));

    std::vector<Stretch> open{{left, right}};
    for (const Rect& c : covers) {
        if (c.minY() > top + coverAbove || c.maxY() < top - coverBelow)
            continue;
        const double cutStart = c.minX() - coverMargin;
        const double cutEnd = c.maxX() + coverMargin;
        std::vector<Stretch> rest;
        for (const Stretch& s : open) {
            if (s.end <= cutStart || s.start >= cutEnd) {
                rest.push_back(s);
                continue;
            }
            if (s.start < cutStart)
                rest.push_back({s.start, cutStart});
            if (cutEnd < s.end)
                rest.push_back({cutEnd, s.end});
        }
        open = std::move(rest);
    }
    std::erase_if(open, [](const Stretch& s) { return s.end - s.start < shortestStretch; });
    if (open.empty())
        return std::nullopt;

    const Stretch* chosen = nullptr;
    if (near) {
        const double x = w.minX() + *near;
        const auto hit = std::find_if(open.begin(), open.end(), [x](const Stretch& s) {
            return s.start - nearReach <= x && x <= s.end + nearReach;
        });
        if (hit == open.end())
            return std::nullopt;
        chosen = &*hit;
    } else {
        for (const Stretch& s : open)
            if (!chosen || s.end - s.start > chosen->end - chosen->start)
                chosen = &s;
    }
    return CatGround{{w.minX(), top}, chosen->start - w.minX(), chosen->end - w.minX(),
                     top - std::max(w.minY(), screen.minY())};
}

std::vector<Hop> hops(const Snapshot& snapshot, const Rect& screen, const std::optional<Rect>& home,
                      quint32 fromID, const CatGround& from, double catX)
{
    std::vector<Hop> list;
    const double fromLo = from.origin.x + from.minX;
    const double fromHi = from.origin.x + from.maxX;
    for (const Win& w : snapshot.windows) {
        if (w.id == fromID || !bigEnough(w.frame))
            continue;
        const std::optional<CatGround> g = ground(w.id, snapshot, screen, home);
        if (!g)
            continue;
        const double lo = g->origin.x + g->minX + landingInset;
        const double hi = g->origin.x + g->maxX - landingInset;
        if (lo >= hi)
            continue;
        const double landing = std::clamp(catX, lo, hi);
        const double takeOff = std::max(fromLo, std::min(landing, fromHi));
        const double dx = std::abs(landing - takeOff);
        const double dy = std::abs(g->origin.y - from.origin.y);
        if (dx <= farthestHop && dy <= farthestHop && (dy >= leastClimb || dx >= leastGap))
            list.push_back({w.id, *g, takeOff, landing});
    }
    return list;
}

} // namespace WindowTops
