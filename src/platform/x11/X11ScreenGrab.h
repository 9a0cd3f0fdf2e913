#pragma once

#include "platform/core/SerialQueue.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <functional>

class QObject;

// Pictures of areas of the screens as they are at the moment they are asked
// for, in X pixels (each screen's device pixels). The requests go out at once
// on Qt's connection, so nothing the app shows after the call is in them.
// The server puts the pixels into memory shared with the app (MIT-SHM) where
// it can, else into the replies; either way they are waited for and read on
// a thread of the grab's own, so the main thread waits for none of it (Qt's
// own grab held it for up to a second on a busy machine before anything
// showed); through shared memory, megabytes of reply do not hold up Qt's
// later requests either.
class X11ScreenGrab {
public:
    X11ScreenGrab() = default;
    // Waits for a take under way.
    ~X11ScreenGrab() = default;
    X11ScreenGrab(const X11ScreenGrab&) = delete;
    X11ScreenGrab& operator=(const X11ScreenGrab&) = delete;

    // `done` gets one picture per area (RGB32) on the main thread, unless
    // `context` is gone by then; it must outlive this grab. A null picture
    // for an area that could not be read (off the root window, a pixel
    // format not read here, no X11).
    void take(const QList<QRect>& areas, const QObject* context, std::function<void(QList<QImage>)> done);

private:
    SerialQueue worker_;
};
