// A program that hung while it held the clipboard, for test_clipboard.sh:
//
//   silent_owner_probe [SELECTION]
//     takes SELECTION (CLIPBOARD unless named) and never answers a request
//     for it; prints "owner" once it holds it, "asked for TARGET" at every
//     request it leaves unanswered and "lost" when another program takes it.

#include "XcbProbe.h"

using XcbProbe::atom;
using XcbProbe::nameOf;
using XcbProbe::Reply;
using XcbProbe::say;

int main(int argc, char* argv[])
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        say("no display");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = atom(c, argc > 1 ? argv[1] : "CLIPBOARD");
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner != window) {
        say("not the owner");
        return 1;
    }
    say("owner");
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const Reply<xcb_generic_event_t> held(event, &std::free);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            say("asked for " + nameOf(c, reinterpret_cast<xcb_selection_request_event_t*>(event)->target));
            break;
        case XCB_SELECTION_CLEAR:
            say("lost");
            break;
        default:
            break;
        }
    }
    return 0;
}
