#include "platform/x11/X11Paster.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/input/PasteKeys.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/XkbKeyboard.h"

#include <QCoreApplication>
#include <QMimeData>

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The window manager is told who asks: 2 is a pager, the user's own choice,
// which it honours where it may refuse a program's.
constexpr std::uint32_t sourceIsUser = 2;

xcb_window_t inputFocus(xcb_connection_t* c)
{
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// The keys held, then the key pressed, of each way to paste.
std::vector<xkb_keysym_t> chordOf(PasteKeys keys)
{
    switch (keys) {
    case PasteKeys::controlV:
        return {XKB_KEY_Control_L, XKB_KEY_v};
    case PasteKeys::controlShiftV:
        return {XKB_KEY_Control_L, XKB_KEY_Shift_L, XKB_KEY_v};
    case PasteKeys::shiftInsert:
        return {XKB_KEY_Shift_L, XKB_KEY_Insert};
    }
    return {};
}

} // namespace

X11Paster::X11Paster(Scheduler& scheduler, Pasteboard& pasteboard)
    : scheduler_(scheduler)
    , pasteboard_(pasteboard)
{
    if (X11::connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Paster::~X11Paster()
{
    if (X11::connection())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Paster::trusted() const
{
    return X11::hasXTest();
}

xcb_window_t X11Paster::frontWindow() const
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return XCB_WINDOW_NONE;
    const xcb_window_t active = X11::activeWindow();
    return active != XCB_WINDOW_NONE ? active : inputFocus(c);
}

void X11Paster::rememberTarget()
{
    target_ = frontWindow();
}

void X11Paster::restoreFocus()
{
    xcb_connection_t* c = X11::connection();
    if (!c || target_ == XCB_WINDOW_NONE)
        return;
    if (X11::activeWindow() != XCB_WINDOW_NONE) {
        X11::askWindowManager(target_, "_NET_ACTIVE_WINDOW", {sourceIsUser, XCB_CURRENT_TIME});
        return;
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target_, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void X11Paster::pasteSoon(std::function<void()> pasted)
{
    awaiting_.cancel();
    awaitedPasted_ = {};
    pending_ = scheduler_.after(pasteDelay, [this, pasted = std::move(pasted)]() mutable {
        paste(pasteDelay, std::move(pasted));
    });
}

void X11Paster::paste(double waited, std::function<void()> pasted)
{
    xcb_connection_t* c = X11::connection();
    if (!c || !trusted()) {
        DebugLog::write("clip", "вставка недоступна: нет XTest");
        return;
    }
    if (target_ == XCB_WINDOW_NONE) {
        DebugLog::write("clip", "вставки нет: неизвестно, где печатали");
        return;
    }
    if (frontWindow() != target_) {
        constexpr double step = 0.1;
        if (waited + step <= focusPatience + 1e-9)
            pending_ = scheduler_.after(step, [this, waited, pasted = std::move(pasted)]() mutable {
                paste(waited + step, std::move(pasted));
            });
        else
            DebugLog::write("clip", "вставки нет: окно, где печатали, не впереди");
        return;
    }
    const X11::WindowClass names = X11::windowClass(target_);
    const PasteKeys keys = pasteKeysFor(names.instance, names.windowClass);
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::current(c);
    std::vector<xcb_keycode_t> chord;
    for (const xkb_keysym_t symbol : chordOf(keys)) {
        const auto key = keyboard ? xkbKeyFor(keyboard->keymap.get(), keyboard->layout, symbol) : std::nullopt;
        if (!key || *key > 255) {
            DebugLog::write("clip", "вставки нет: на клавиатуре нет клавиш вставки");
            return;
        }
        chord.push_back(xcb_keycode_t(*key));
    }
    // Such a terminal pastes only the selection: it is given the copy too.
    if (pastesSelection(keys)) {
        const QMimeData* copy = pasteboard_.contents();
        if (!copy || !copy->hasText()) {
            DebugLog::write("clip", "вставки нет: терминал", names.windowClass, "вставляет только текст");
            return;
        }
        pasteboard_.setSelection(PasteboardData::text(copy->text()));
    }
    const bool ownWindow = X11::clientOf(c, target_) == xcb_get_setup(c)->resource_id_base;
    if (!ownWindow) {
        awaitedSelection_ = pastesSelection(keys) ? xcb_atom_t(XCB_ATOM_PRIMARY) : X11::atom("CLIPBOARD");
        awaitedClient_ = X11::clientOf(c, target_);
        awaitedPasted_ = std::move(pasted);
        awaiting_ = scheduler_.after(answerPatience, [this] {
            awaitedPasted_ = {};
            DebugLog::write("clip", "вставки не видно: окно не попросило буфер");
        });
    }
    const xcb_window_t root = X11::rootWindow();
    for (const xcb_keycode_t key : chord)
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
    // The app's own window pastes from Qt's own data, never asking the server.
    if (ownWindow && pasted)
        pasted();
}

bool X11Paster::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!awaiting_.isActive() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if (request->selection != awaitedSelection_ ||
        X11::clientOf(X11::connection(), request->requestor) != awaitedClient_)
        return false;
    awaiting_.cancel();
    if (const std::function<void()> pasted = std::exchange(awaitedPasted_, {}))
        pasted();
    // Qt answers the request as ever.
    return false;
}
