#include "platform/x11/X11InputMonitor.h"

#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <xcb/xinput.h>
// The XKB protocol header names a field after a C++ keyword.
#pragma GCC diagnostic push
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#pragma GCC diagnostic pop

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
    if (watching_ && capsLock_)
        return *capsLock_;
    xcb_connection_t* c = X11::connection();
    if (!c || !xkbEventBase_)
        return false;
    xcb_xkb_get_state_reply_t* state =
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const bool on = state && (state->lockedMods & XCB_MOD_MASK_LOCK);
    std::free(state);
    if (watching_ && state)
        capsLock_ = on;
    return on;
}

void X11InputMonitor::setWatching(bool watching)
{
    if (watching == watching_)
        return;
    watching_ = watching;
    selectRawMotion(watching);
    location_.reset();
    capsLock_.reset();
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
        if (watching_ && xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
            capsLock_ = (xkb->lockedMods & XCB_MOD_MASK_LOCK) != 0;
            if (xkb->changed & XCB_XKB_STATE_PART_MODIFIER_LOCK)
                Q_EMIT keyboardChanged();
        }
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
