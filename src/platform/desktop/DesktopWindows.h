#pragma once

#include "platform/core/Geometry.h"

#include <QObject>

// The window manager's view of the desktop: which desktop shows, which
// window is in front, and whether a window fills a screen.
class DesktopWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the desktop's top panel can show on `screen` (model
    // coordinates): the window in front does not fill it in full screen.
    // True whenever the window manager cannot tell.
    virtual bool menuBarShown(const Rect& screen) = 0;

Q_SIGNALS:
    // Another desktop shows, or the front window went into full screen or
    // out of it (as a full-screen window takes a space of its own elsewhere).
    void spaceChanged();
    // Another window came to the front.
    void activeWindowChanged();
    // A window closed (it left the window manager's list), which may have
    // been the one in front: a window manager may go on naming it there.
    void windowClosed();
    // A program opened a new window, of this class (the two names of X11's
    // WM_CLASS: the instance, then the class).
    void windowOpened(const QString& instance, const QString& windowClass);
};
