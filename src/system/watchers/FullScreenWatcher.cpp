/*
 * Decides when the tab hides, from two inputs that share fullScreen_ and revealed_. Window signals
 * go through check to delayed looks at the menu bar, whose absence means full screen; pointer
 * moves can reveal the tab during full screen. Both report through onHide, and only on a change.
 */
#include "system/watchers/FullScreenWatcher.h"

#include "platform/desktop/DesktopWindows.h"
#include "platform/log/DebugLog.h"

FullScreenWatcher::FullScreenWatcher(DesktopWindows& windows, Scheduler& scheduler, QObject* parent)
    : QObject(parent), windows_(windows), scheduler_(scheduler)
{
}

void FullScreenWatcher::start()
{
    if (running_)
        return;
    running_ = true;
    observers_.append(connect(&windows_, &DesktopWindows::spaceChanged, this, [this] {
        // While revealed_ is set evaluate returns at once, so it has to be cleared for the looks
        // to notice that full screen has ended.
        revealed_ = false;
        check();
    }));
    observers_.append(connect(&windows_, &DesktopWindows::activeWindowChanged, this, &FullScreenWatcher::check));
    // The full-screen window may have closed with nothing coming to the front
    // in its place: its full screen ended as with another desktop's showing.
    observers_.append(connect(&windows_, &DesktopWindows::windowClosed, this, [this] {
        if (!fullScreen_)
            return;
        revealed_ = false;
        check();
    }));
    check();
}

void FullScreenWatcher::stop()
{
    if (!running_)
        return;
    running_ = false;
    for (const QMetaObject::Connection& observer : std::as_const(observers_))
        disconnect(observer);
    observers_.clear();
    checks_.clear();
}

void FullScreenWatcher::check()
{
    // New looks replace those still waiting. The second catches a menu bar that had not changed by
    // the first, and says nothing if the first already reported it.
    checks_.clear();
    checks_.push_back(scheduler_.after(firstLook, [this] { evaluate(); }));
    checks_.push_back(scheduler_.after(secondLook, [this] { evaluate(); }));
}

void FullScreenWatcher::evaluate()
{
    if (!running_ || revealed_)
        return;
    const bool full = !windows_.menuBarShown(screen);
    if (full == fullScreen_)
        return;
    fullScreen_ = full;
    DebugLog::write("system", full ? "полный экран: язычок прячется" : "полный экран закончился: язычок виден");
    if (onHide)
        onHide(fullScreen_);
}

void FullScreenWatcher::cursorMoved(Point point)
{
    if (!fullScreen_ || point.x < screen.x || point.x > screen.maxX())
        return;
    // Two thresholds keep the tab from flickering: it appears within revealEdge of the screen's
    // largest y, and once shown stays until the pointer falls below area.y - leaveDistance.
    const double threshold = revealed_ ? area.y - leaveDistance : screen.maxY() - revealEdge;
    const bool reveal = point.y >= threshold;
    if (reveal == revealed_)
        return;
    revealed_ = reveal;
    DebugLog::write("system", reveal ? "курсор у края: язычок виден" : "курсор ушёл: язычок прячется");
    if (onHide)
        onHide(!reveal);
}
