/*
 * Registers key combinations with the X server and turns their key events into `pressed` and
 * `released` calls. `grab` translates the key and modifiers into X terms and records them in
 * `grabs_`; `nativeEventFilter` matches incoming presses against that table and notes the held key
 * in `down_`, from which its release is answered. `ungrab` clears both tables and the server's
 * grabs. The modifier bits come from `masks`, which needs a live connection, so callers reach it
 * only after `grab` has seen one.
 */
#include "platform/x11/X11HotKeys.h"

#include "platform/input/KeyCodes.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XkbCharacter.h"
#include "platform/x11/XkbKeyboard.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t numLockSym = 0xff7f, altLeft = 0xffe9, altRight = 0xffea, superLeft = 0xffeb,
                       superRight = 0xffec;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb replies and errors are allocated with malloc and belong to the caller; a null one is never
// passed to free.
template <class T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

} // namespace

X11HotKeys::X11HotKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

X11HotKeys::~X11HotKeys()
{
    // `ungrab` erases the entry, so the first one is looked up afresh each round.
    while (!grabs_.empty())
        ungrab(grabs_.begin()->first);
}

const X11HotKeys::Masks& X11HotKeys::masks()
{
    if (masks_)
        return *masks_;
    // The defaults are stored before the server is asked, so a failed reply leaves them in force
    // and is not asked for again.
    masks_ = Masks{};
    xcb_connection_t* c = X11::connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto modifiers = reply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto keyboard = reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    if (!modifiers || !keyboard)
        return *masks_;
    Masks found{0, 0, 0};
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int perKey = keyboard->keysyms_per_keycode;
    for (int mod = 0; mod < 8; ++mod) {
        for (int k = 0; k < modifiers->keycodes_per_modifier; ++k) {
            const xcb_keycode_t key = keys[mod * modifiers->keycodes_per_modifier + k];
            // Unused slots of the mapping hold key code 0, which would index before the start of
            // `syms`.
            if (key < setup->min_keycode || key > setup->max_keycode)
                continue;
            for (int level = 0; level < perKey; ++level) {
                // The table is flat, `perKey` symbols for each key from the lowest code: with a
                // minimum of 8 and 7 symbols per key, key 64 starts at (64 - 8) * 7 = 392.
                const xcb_keysym_t sym = syms[(key - setup->min_keycode) * perKey + level];
                const auto bit = std::uint16_t(1u << mod);
                if (sym == numLockSym)
                    found.numLock |= bit;
                else if (sym == altLeft || sym == altRight)
                    found.alt |= bit;
                else if (sym == superLeft || sym == superRight)
                    found.super |= bit;
            }
        }
    }
    // A keyboard without such a key keeps the usual bit.
    if (found.alt)
        masks_->alt = found.alt;
    if (found.super)
        masks_->super = found.super;
    if (found.numLock)
        masks_->numLock = found.numLock;
    return *masks_;
}

std::uint16_t X11HotKeys::maskOf(unsigned modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & OptionModifier)
        mask |= masks().alt;
    if (modifiers & CommandModifier)
        mask |= masks().super;
    return mask;
}

std::array<std::uint16_t, 4> X11HotKeys::lockVariants(std::uint16_t mask)
{
    // A passive grab matches the modifier state exactly, so a lock that is on would hide the key.
    // Control (4) with Num Lock on Mod2 (16) gives 4, 6, 20 and 22.
    const std::uint16_t caps = XCB_MOD_MASK_LOCK, num = masks().numLock;
    return {mask, std::uint16_t(mask | caps), std::uint16_t(mask | num), std::uint16_t(mask | caps | num)};
}

bool X11HotKeys::grab(std::uint32_t id, int keyCode, unsigned modifiers)
{
    xcb_connection_t* c = X11::connection();
    const std::optional<int> x11Key = KeyCode::toX11(keyCode);
    if (!c || !x11Key)
        return false;
    const Grab wanted{xcb_keycode_t(*x11Key), maskOf(modifiers)};
    // The same combination twice in one process is refused, as another
    // program's would be: the X server would silently hand it over.
    for (const auto& [otherID, other] : grabs_)
        if (other.key == wanted.key && other.mask == wanted.mask)
            return false;

    // All four requests go out before the first answer is awaited, which saves a wait for each
    // variant.
    std::array<xcb_void_cookie_t, 4> cookies{};
    const auto variants = lockVariants(wanted.mask);
    for (std::size_t i = 0; i < variants.size(); ++i)
        cookies[i] = xcb_grab_key_checked(c, 0, X11::rootWindow(), variants[i], wanted.key,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (const xcb_void_cookie_t& cookie : cookies)
        if (auto error = reply(xcb_request_check(c, cookie)))
            refused = true;
    // Recorded even when refused, because `ungrab` finds what to release through this entry.
    grabs_[id] = wanted;
    if (refused) {
        // Give back the variants that were taken.
        ungrab(id);
        return false;
    }
    return true;
}

void X11HotKeys::ungrab(std::uint32_t id)
{
    const auto it = grabs_.find(id);
    if (it == grabs_.end())
        return;
    const Grab grab = it->second;
    grabs_.erase(it);
    // The pair is a copy, so `key` outlives the erased entry; the loop must stop there, its
    // iterator being gone. A key still held then reports no release for this id.
    for (auto [key, downID] : down_)
        if (downID == id) {
            down_.erase(key);
            break;
        }
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    for (std::uint16_t mask : lockVariants(grab.mask))
        xcb_ungrab_key(c, grab.key, X11::rootWindow(), mask);
    xcb_flush(c);
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || grabs_.empty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events made by another client's send request.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout, so this cast serves both.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != X11::rootWindow())
        return false;

    // Modifiers are not compared here: letting go of Control before the letter still ends the hot
    // key.
    if (type == XCB_KEY_RELEASE) {
        const auto it = down_.find(key->detail);
        if (it == down_.end())
            return false;
        const std::uint32_t id = it->second;
        down_.erase(it);
        released(id);
        return true;
    }
    // Lock and mouse button bits are dropped before comparing: Control with Caps Lock arrives as 6
    // and is matched as 4.
    const std::uint16_t held =
        key->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | masks().alt | masks().super);
    for (const auto& [id, grab] : grabs_)
        if (grab.key == key->detail && grab.mask == held) {
            // Noted before the handler runs, and the loop is left right after it, so a handler
            // that changes the grabs upsets neither.
            down_[key->detail] = id;
            pressed(id);
            return true;
        }
    return false;
}

// Nothing is kept between calls: the keymap and layout are fetched each time.
std::optional<QString> X11HotKeys::character(int keyCode)
{
    const std::optional<int> x11Key = KeyCode::toX11(keyCode);
    if (!x11Key)
        return std::nullopt;
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::current(X11::connection());
    if (!keyboard)
        return std::nullopt;
    return xkbCharacter(keyboard->keymap.get(), keyboard->layout, xkb_keycode_t(*x11Key));
}
