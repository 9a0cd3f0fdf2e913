#include "platform/x11/X11KeyCounter.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xinput.h>

X11KeyCounter::X11KeyCounter() = default;

std::uint32_t X11KeyCounter::keyDownCount()
{
    if (!begun_)
        begin();
    return count_;
}

void X11KeyCounter::begin()
{
    begun_ = true;
    xcb_connection_t* c = X11::connection();
    const xcb_query_extension_reply_t* input = c ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
    if (input && input->present)
        keyboards_ = X11::masterDevices(c, XCB_INPUT_DEVICE_TYPE_MASTER_KEYBOARD);
    if (keyboards_.empty()) {
        DebugLog::write("coins", "нет XInput 2 — нажатия клавиш не считаются");
        return;
    }
    inputOpcode_ = input->major_opcode;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
    select(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS);
}

X11KeyCounter::~X11KeyCounter()
{
    if (inputOpcode_)
        select(0);
}

void X11KeyCounter::select(std::uint32_t mask)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    for (std::uint16_t keyboard : keyboards_) {
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } selection{{keyboard, 1}, mask};
        xcb_input_xi_select_events(c, X11::rootWindow(), 1, &selection.head);
    }
    xcb_flush(c);
}

bool X11KeyCounter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension == inputOpcode_ && generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
        ++count_; // wraps at 2^32, as readers expect
    // The pointer monitor hears the same press: it is never consumed here.
    return false;
}
