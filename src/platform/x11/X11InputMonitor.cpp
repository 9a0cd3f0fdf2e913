#include "platform/x11/X11InputMonitor.h"

#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/OverlayWindow.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QWindow>

#include <xcb/xfixes.h>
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
#include <memory>
#include <utility>

namespace {

// The wheel's buttons: up, down, left, right.
constexpr std::uint32_t wheelUp = 4, wheelDown = 5, wheelLeft = 6, wheelRight = 7;

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

X11InputMonitor::X11InputMonitor()
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    if (const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
        input && input->present) {
        inputOpcode_ = input->major_opcode;
    } else {
        DebugLog::write("cursor", "нет расширения XInput — кот не видит курсор");
    }
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id); xkb && xkb->present)
        xkbEventBase_ = xkb->first_event;
    // Qt has asked the extension's version on this connection already.
    if (const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        xfixes && xfixes->present) {
        xfixesEventBase_ = xfixes->first_event;
        xcb_xfixes_select_selection_input(c, X11::rootWindow(), X11::atom("XdndSelection"),
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        xcb_flush(c);
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

X11InputMonitor::~X11InputMonitor()
{
    setWatching(false);
    setWatchingButtons(false);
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

int X11InputMonitor::dragTypeCount() const
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return 0;
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, X11::atom("XdndSelection")), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return 0;
    // A source offering more than three types lists them here; the others
    // name theirs only to the window under the pointer.
    ReplyPtr<xcb_get_property_reply_t> types(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner->owner, X11::atom("XdndTypeList"), XCB_ATOM_ATOM, 0, 1024), nullptr),
        &std::free);
    return types && types->format == 32 ? int(xcb_get_property_value_length(types.get()) / 4) : 0;
}

bool X11InputMonitor::movePointer(Point to)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return false;
    const QPoint at = X11::nativePoint(QtScreens::desktopSpace().toQt(to));
    const auto x = std::int16_t(std::clamp(at.x(), -32768, 32767));
    const auto y = std::int16_t(std::clamp(at.y(), -32768, 32767));
    // Asked when first needed: each question is a round trip the start need not wait for.
    if (!xtest_) {
        xtest_ = X11::hasXTest();
        if (!*xtest_)
            DebugLog::write("cursor", "нет расширения XTest — курсор переносится без движения");
    }
    const xcb_void_cookie_t cookie =
        *xtest_ ? xcb_test_fake_input_checked(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, X11::rootWindow(), x,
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
    selectRawEvents();
    filterAppEvents();
    location_.reset();
    capsLock_.reset();
    if (watching && inputOpcode_)
        location_ = QCursor::pos();
}

void X11InputMonitor::setWatchingButtons(bool watching)
{
    if (watching == watchingButtons_)
        return;
    watchingButtons_ = watching;
    if (watching && inputOpcode_ && masters_.empty())
        masters_ = X11::masterDevices(X11::connection(), XCB_INPUT_DEVICE_TYPE_MASTER_POINTER);
    selectRawEvents();
    filterAppEvents();
}

void X11InputMonitor::filterAppEvents()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (watching_ || watchingButtons_)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

void X11InputMonitor::selectRawEvents()
{
    xcb_connection_t* c = X11::connection();
    if (!c || !inputOpcode_)
        return;
    // The master pointer only: its own events are the sum of every device's.
    // Qt keeps a selection of its own on the root window for all devices,
    // which this one, being for another device id, leaves alone.
    std::uint32_t mask = 0;
    if (watching_)
        mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
    if (watchingButtons_)
        mask |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    xcb_input_xi_select_events(c, X11::rootWindow(), 1, &select.head);
    xcb_flush(c);
}

bool X11InputMonitor::overOwnWindow() const
{
    const QPoint at = QCursor::pos();
    const QWindow* top = QGuiApplication::topLevelAt(at);
    if (!top)
        return false;
    if (!OverlayWindow::isClickThrough(*top))
        return true;
    // Through an overlay that lets the pointer through, onto one of ours below it.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window != top && window->isVisible() && window->geometry().contains(at) &&
            !OverlayWindow::isClickThrough(*window))
            return true;
    return false;
}

void X11InputMonitor::rawButton(std::uint32_t button)
{
    if (button != 1 && (button < wheelUp || button > wheelRight))
        return;
    // Read after the batch, like a movement: the handlers open windows.
    QMetaObject::invokeMethod(
        this,
        [this, button] {
            if (!watchingButtons_ || overOwnWindow())
                return;
            if (button == 1) {
                Q_EMIT leftPressed();
                return;
            }
            ScrollEvent scroll;
            scroll.deltaY = button == wheelUp ? 1 : button == wheelDown ? -1 : 0;
            scroll.deltaX = button == wheelLeft ? 1 : button == wheelRight ? -1 : 0;
            Q_EMIT scrolled(scroll);
        },
        Qt::QueuedConnection);
}

bool X11InputMonitor::eventFilter(QObject* receiver, QEvent* event)
{
    // The window's copy only: Qt hands the event on to its widgets, and up
    // their parents, through the application's filters each time.
    if (!receiver->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        if (!watchingButtons_)
            break;
        if (const std::optional<ScrollEvent> scroll = ScrollEvent::of(static_cast<const QWheelEvent&>(*event)))
            Q_EMIT scrolled(*scroll);
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        // A warp moves no device and makes no raw motion, but over our own
        // windows the server reports it as it would a movement. A window
        // shown or moved under a still pointer makes these too: no movement.
        if (watching_)
            movedSoon(false);
        break;
    default:
        break;
    }
    return false;
}

bool X11InputMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_GE_GENERIC && inputOpcode_) {
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        if (generic->extension != inputOpcode_)
            return false;
        if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS) {
            // Which key is never read: only that one was typed.
            if (watching_)
                typedSoon();
            // Not consumed: the key counter hears it too, and Qt ignores it.
            return false;
        }
        if (generic->event_type == XCB_INPUT_RAW_MOTION) {
            if (watching_)
                movedSoon(true);
            // Ours alone: Qt asks for no raw events.
            return true;
        }
        if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            const auto* press = static_cast<const xcb_input_raw_button_press_event_t*>(message);
            if (watchingButtons_ && std::find(masters_.begin(), masters_.end(), press->deviceid) != masters_.end())
                rawButton(press->detail);
            return false;
        }
        return false;
    }
    if (xfixesEventBase_ && type == xfixesEventBase_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
        if (notify->selection == X11::atom("XdndSelection"))
            ++dragChanges_;
        // Qt follows the clipboard's owners through the same events.
        return false;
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

void X11InputMonitor::movedSoon(bool device)
{
    deviceMoved_ = deviceMoved_ || device;
    if (movePending_)
        return;
    movePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            movePending_ = false;
            const bool device = std::exchange(deviceMoved_, false);
            if (!watching_)
                return;
            const QPoint at = QCursor::pos();
            const bool moved = device || at != location_;
            location_ = at;
            if (moved)
                Q_EMIT pointerMoved();
        },
        Qt::QueuedConnection);
}

void X11InputMonitor::typedSoon()
{
    if (keyPending_)
        return;
    keyPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            keyPending_ = false;
            if (watching_)
                Q_EMIT keyPressed();
        },
        Qt::QueuedConnection);
}
