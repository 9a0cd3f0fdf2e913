#pragma once

#include "cat/brain/CatGround.h"
#include "platform/core/Geometry.h"
#include "platform/desktop/WindowList.h"

#include <QList>
#include <QtGlobal>

#include <optional>
#include <vector>

// The window tops the cat may walk on, worked out from one reading of the
// window list: pure functions, so every rule is tested on a list of its own.
namespace WindowTops {

// The ordinary windows of other applications that can be seen, front first.
struct Win {
    quint32 id = 0;
    Rect frame;
    friend bool operator==(const Win&, const Win&) = default;
};

struct Snapshot {
    std::vector<Win> windows;
    // The desktop's top panel can show on the screen asked about: no window
    // in front fills it in full screen. Roaming stops while it cannot.
    bool menuBarShown = true;
};

// The window of the application in front.
struct FrontWindow {
    quint32 id = 0;
    Rect frame;
    bool fullScreen = false;
};

// Smaller windows are no front window, and no other window for a walk, a hop or a hide.
constexpr double smallestWidth = 140;
constexpr double smallestHeight = 80;
// At or below this opacity a window counts as unseen.
constexpr double faintest = 0.1;

bool bigEnough(const Rect& frame);

// The ordinary, visible windows of `windows` that are not ours.
Snapshot snapshot(const QList<DesktopWindow>& windows, bool menuBarShown, qint64 ourPid);

// The front window of the process `frontmost`: its first ordinary, visible
// window of at least 140 × 80. None when no process is in front or it is ours.
std::optional<FrontWindow> frontWindow(const QList<DesktopWindow>& windows, std::optional<qint64> frontmost,
                                       qint64 ourPid);

// The open stretch of window `id`'s top edge on `screen`, clear of the
// windows in front of it and of the notch panel `home` (grown by 20 points at
// each side): the longest (the leftmost of equals), or with `near` (an x from
// the window's left edge) the first one within 10 points of it. None when
// the window is not in the snapshot, its top is off the screen, too low or
// too near the screen's top for the cat to show, or no stretch of 80 points
// is left.
std::optional<CatGround> ground(quint32 id, const Snapshot& snapshot, const Rect& screen,
                                const std::optional<Rect>& home, std::optional<double> near = std::nullopt);

// A hop the cat could make from where it stands to another window's top.
struct Hop {
    quint32 id = 0;
    CatGround ground;
    // Screen x of the take-off on the current ground and of the landing.
    double takeOff = 0;
    double landing = 0;
};

// The hops from `from` (the ground of window `fromID`, the cat at screen x
// `catX`) to every other window of at least 140 × 80 with an open top: the
// landing is the cat's x held 10 points inside the other stretch, the
// take-off that landing held to the current stretch. A hop spans at most 300
// points each way, and needs 8 points of height or 40 of width to be one.
std::vector<Hop> hops(const Snapshot& snapshot, const Rect& screen, const std::optional<Rect>& home,
                      quint32 fromID, const CatGround& from, double catX);

} // namespace WindowTops
