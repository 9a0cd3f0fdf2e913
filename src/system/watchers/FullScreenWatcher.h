#pragma once

#include "platform/core/Geometry.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <vector>

class DesktopWindows;

// Tells the hub to hide the notch panel while a full-screen window covers the
// home screen, and to show it again when the cursor touches the top edge of
// that screen (until it goes well below the panel) or the full screen ends:
// it looks again when another desktop shows, another window comes to the
// front, or a window closes during a full screen.
class FullScreenWatcher final : public QObject {
    Q_OBJECT
public:
    FullScreenWatcher(DesktopWindows& windows, Scheduler& scheduler, QObject* parent = nullptr);

    // True: hide the panel; false: show it.
    std::function<void(bool)> onHide;

    // The notch panel's frame and the home screen's, written by the hub
    // whenever it lays the panel out (model coordinates).
    Rect area;
    Rect screen;

    void start();
    void stop();
    // Looks again 0.6 s and 1.5 s from now (a window manager takes its time),
    // in place of any looks still to come.
    void check();
    void cursorMoved(Point point);

    bool fullScreen() const { return fullScreen_; }
    bool revealed() const { return revealed_; }

    static constexpr double firstLook = 0.6;
    static constexpr double secondLook = 1.5;
    // The cursor reveals the panel within this many points of the screen's top...
    static constexpr double revealEdge = 2;
    // ...and hides it again once it is more than this far below the panel.
    static constexpr double leaveDistance = 60;

private:
    void evaluate();

    DesktopWindows& windows_;
    Scheduler& scheduler_;
    bool fullScreen_ = false;
    bool revealed_ = false;
    QList<QMetaObject::Connection> observers_;
    std::vector<TimerHandle> checks_;
    bool running_ = false;
};
