#include "platform/x11/X11InputMonitor.h"

#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <xcb/xinput.h>
#include <xcb/xtest.h>
// The XKB protocol header names a field after a C++ keyword.
#pragma GCC diagnostic push
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>

X11InputMonitor::X11InputMonitor()
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    if (const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
        input && input->present)
        inputOpcode_ = input->major_opcode;
    else
        DebugLog::write("cursor", "нет расширения XInput — кот не видит курсор");
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id); xkb && xkb->present)
        xkbEventBase_ = xkb->first_event;
    if (const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
        test && test->present)
        xtest_ = true;
    else
        DebugLog::write("cursor", "нет расширения XTest — курсор переносится без движения");
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

X11InputMonitor::~X11InputMonitor()
{
    setWatching(false);
}

Point X11InputMonitor::pointerLocation() const
{
    return QtScreens::desktopSpace().fromQt(QPointF(location_ ? *location_ : QCursor::pos()));
}

Qt::MouseButtons X11InputMonitor::pressedButtons() const
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return QGuiApplication::mouseButtons();
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, X11::rootWindow()), nullptr);
    Qt::MouseButtons buttons;
    if (pointer) {
        buttons.setFlag(Qt::LeftButton, pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1);
        buttons.setFlag(Qt::MiddleButton, pointer->mask & XCB_KEY_BUT_MASK_BUTTON_2);
        buttons.setFlag(Qt::RightButton, pointer->mask & XCB_KEY_BUT_MASK_BUTTON_3);
    }
    std::free(pointer);
    return buttons;
}

bool X11InputMonitor::capsLock() const
{
    xcb_connection_t* c = X11::connection();
    if (!c || !xkbEventBase_)
        return false;
    xcb_xkb_get_state_reply_t* state =
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const bool on = state && (state->lockedMods & XCB_MOD_MASK_LOCK);
    std::free(state);
    return on;
}

bool X11InputMonitor::movePointer(Point to)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return false;
    const QPoint at = X11::nativePoint(QtScreens::desktopSpace().toQt(to));
    const auto x = std::int16_t(std::clamp(at.x(), -32768, 32767));
    const auto y = std::int16_t(std::clamp(at.y(), -32768, 32767));
    const xcb_void_cookie_t cookie =
        xtest_ ? xcb_test_fake_input_checked(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, X11::rootWindow(), x,
                                             y, 0)
               : xcb_warp_pointer_checked(c, XCB_WINDOW_NONE, X11::rootWindow(), 0, 0, 0, 0, x, y);
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    if (!error)
        return true;
    DebugLog::write("cursor", "сервер не сдвинул курсор, ошибка", int(error->error_code));
    std::free(error);
    return false;
}

void X11InputMonitor::setWatching(bool watching)
{
    if (watching == watching_)
        return;
    watching_ = watching;
    selectRawMotion(watching);
    location_.reset();
    if (watching && inputOpcode_)
        location_ = QCursor::pos();
}

void X11InputMonitor::selectRawMotion(bool on)
{
    xcb_connection_t* c = X11::connection();
    if (!c || !inputOpcode_)
        return;
    // The master pointer only: its own events are the sum of every device's.
    // Qt keeps a selection of its own on the root window for all devices,
    // which this one, being for another device id, leaves alone.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
    xcb_input_xi_select_events(c, X11::rootWindow(), 1, &select.head);
    xcb_flush(c);
}

bool X11InputMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_GE_GENERIC && inputOpcode_) {
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        if (generic->extension != inputOpcode_ || generic->event_type != XCB_INPUT_RAW_MOTION)
            return false;
        if (watching_)
            movedSoon();
        // Ours alone: Qt asks for no raw events.
        return true;
    }
    if (xkbEventBase_ && type == xkbEventBase_) {
        const auto* xkb = static_cast<const xcb_xkb_state_notify_event_t*>(message);
        if (watching_ && xkb->xkbType == XCB_XKB_STATE_NOTIFY &&
            (xkb->changed & XCB_XKB_STATE_PART_MODIFIER_LOCK))
            Q_EMIT keyboardChanged();
        // Qt keeps its own keyboard state from these.
        return false;
    }
    return false;
}

void X11InputMonitor::movedSoon()
{
    if (movePending_)
        return;
    movePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            movePending_ = false;
            if (!watching_)
                return;
            location_ = QCursor::pos();
            Q_EMIT pointerMoved();
        },
        Qt::QueuedConnection);
}
