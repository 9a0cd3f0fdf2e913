/*
 * Follows whether a compositing manager runs on the X screen, and cuts windows to a shape through
 * the Shape extension. The constructor finds out what the server offers, subscribes to owner
 * changes of the compositor's selection and reads the first state. After that the native event
 * filter picks the owner notices out of Qt's event stream and hands them to ownerIs, which emits a
 * signal on a real change. Shaping does not depend on that state, only on the connection and the
 * extension.
 */
#include "platform/x11/X11Compositor.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <vector>

X11Compositor::X11Compositor(QObject* parent) : Compositor(parent)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    shapes_ = shape && shape->present;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present || !X11::xfixesReady(c)) {
        // Not followed: what runs at the start counts for good.
        DebugLog::write(QStringLiteral("compositor"), QStringLiteral("XFixes нет — смена композитора не слышна"));
    } else {
        // The server assigns extension event numbers at run time: a first_event of 87 plus the
        // offset 0 gives 87. While this stays 0, nothing is subscribed and no filter is installed.
        selectionNotify_ = std::uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    }
    selection_ = X11::compositorSelection();
    if (selectionNotify_) {
        // Subscribed before the owner is asked for, so a change between the two still arrives as
        // an event. The last two kinds cover a compositor that ends without giving the selection
        // up.
        xcb_xfixes_select_selection_input(c, X11::rootWindow(), selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr);
    // A failed query counts as a running compositor.
    running_ = !reply || reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    DebugLog::write(QStringLiteral("compositor"), running_ ? QStringLiteral("композитор работает")
                                                           : QStringLiteral("композитора нет — окна по форме рисунка"));
    if (!shapes_ && !running_)
        DebugLog::write(QStringLiteral("compositor"), QStringLiteral("расширения Shape нет — прозрачное будет чёрным"));
}

X11Compositor::~X11Compositor()
{
    if (selectionNotify_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Compositor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7F) != selectionNotify_)
        return false;
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection == selection_)
        ownerIs(notify->owner);
    // Qt follows other selections the same way: the event stays theirs too.
    return false;
}

void X11Compositor::ownerIs(xcb_window_t owner)
{
    const bool running = owner != XCB_WINDOW_NONE;
    // One compositor replacing another leaves an owner in place, so nothing is announced.
    if (running == running_)
        return;
    running_ = running;
    DebugLog::write(QStringLiteral("compositor"), running ? QStringLiteral("композитор запущен")
                                                          : QStringLiteral("композитор остановлен — окна по форме рисунка"));
    Q_EMIT runningChanged(running);
}

void X11Compositor::setShape(QWindow& window, const std::optional<QRegion>& shape)
{
    xcb_connection_t* c = X11::connection();
    if (!c || !shapes_)
        return;
    const auto id = xcb_window_t(window.winId());
    if (!shape) {
        // Without a mask the window is its full rectangle again; an empty region instead sends
        // zero rectangles, which leaves none of it visible.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(std::size_t(shape->rectCount()));
        for (const QRect& r : *shape)
            rectangles.push_back({std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                                  std::uint16_t(r.height())});
        // QRegion keeps its rectangles in bands sorted by y, then x, as the ordering named here
        // requires.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             std::uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(c);
}
