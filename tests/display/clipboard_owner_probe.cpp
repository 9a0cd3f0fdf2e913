// Clipboard owners that answer in ways a reader must not trust, for
// test_clipboard.sh. Each takes the CLIPBOARD, prints "owner" once it holds
// it, "asked for TARGET" at every request and "lost" when another program
// takes it.
//
//   clipboard_owner_probe handover PLAIN SECRET before|after
//     offers the text PLAIN; the first time it is asked what it offers, a
//     second client, connected beforehand, takes the clipboard offering the
//     text SECRET marked as a password manager marks a secret (and prints
//     "handed over"): `before` the list of types reaches the asker, `after`
//     it. Both answer every request they get; ends when the second loses
//     the clipboard, or after a minute.
//
//   clipboard_owner_probe trickle
//     offers a text of 10 MB and sends it in chunks (ICCCM's INCR) of one
//     byte a second, to whoever asks, and goes on after losing the
//     clipboard; prints "sending" when a transfer begins.
//
//   clipboard_owner_probe types COUNT TEXT
//     offers COUNT made-up types, then UTF8_STRING last, and gives TEXT for it.
//
//   clipboard_owner_probe plain TEXT
//     offers TEXT only as "text/plain" and refuses every other form, as a
//     strict program, or a Wayland program seen through XWayland, does.
//
//   clipboard_owner_probe busy TEXT
//     offers TEXT as UTF8_STRING and its MIME names, and leaves every request
//     unanswered, as a program too busy to answer (a large copy on a loaded
//     machine), until it gets SIGUSR1; then prints "answering" and answers
//     every request from then on at once, still holding the clipboard.

#include "XcbProbe.h"

#include <csignal>
#include <vector>


namespace {

using XcbProbe::atom;
using XcbProbe::nameOf;
using XcbProbe::nextEvent;
using XcbProbe::nowMs;
using XcbProbe::Reply;
using XcbProbe::say;

// One client that can own the clipboard: its connection and window.
struct Client {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = XCB_ATOM_NONE;

    bool connect()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c) != 0)
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard = atom(c, "CLIPBOARD");
        return true;
    }

    // Takes the clipboard; true once the server says it holds it.
    bool take() const
    {
        xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
        const Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr), &std::free);
        return owner && owner->owner == window;
    }

    void answer(const xcb_selection_request_event_t& request, xcb_atom_t property) const
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(c, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
        // Until the server has sent it: another client's request made after
        // this returns comes after the answer.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    void put(const xcb_selection_request_event_t& request, xcb_atom_t type, int format, size_t count,
             const void* data) const
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type,
                            uint8_t(format), uint32_t(count), data);
    }
};

// A text offered as UTF8_STRING and its MIME names, with `marks` beside it.
struct TextOffer {
    Client& client;
    std::string text;
    std::vector<std::pair<xcb_atom_t, std::string>> marks;
    std::vector<xcb_atom_t> forms;
    xcb_atom_t targets;

    TextOffer(Client& owner, std::string value)
        : client(owner)
        , text(std::move(value))
        , forms{atom(owner.c, "UTF8_STRING"), atom(owner.c, "text/plain;charset=utf-8"),
                atom(owner.c, "text/plain")}
        , targets(atom(owner.c, "TARGETS"))
    {
    }

    // Writes the answer to `request`; false when it is for nothing offered.
    bool write(const xcb_selection_request_event_t& request) const
    {
        if (request.target == targets) {
            std::vector<xcb_atom_t> list{targets};
            list.insert(list.end(), forms.begin(), forms.end());
            for (const auto& [mark, value] : marks)
                list.push_back(mark);
            client.put(request, XCB_ATOM_ATOM, 32, list.size(), list.data());
            return true;
        }
        for (const xcb_atom_t form : forms)
            if (request.target == form) {
                client.put(request, form, 8, text.size(), text.data());
                return true;
            }
        for (const auto& [mark, value] : marks)
            if (request.target == mark) {
                client.put(request, mark, 8, value.size(), value.data());
                return true;
            }
        return false;
    }
};

int handover(const std::string& plain, const std::string& secret, bool before)
{
    Client first, second;
    if (!first.connect() || !second.connect())
        return 1;
    TextOffer plainOffer(first, plain);
    TextOffer secretOffer(second, secret);
    secretOffer.marks.emplace_back(atom(second.c, "x-kde-passwordManagerHint"), "secret");
    if (!first.take()) {
        say("not the owner");
        return 1;
    }
    say("owner");
    bool handed = false;
    const long long end = nowMs() + 60000;
    while (nowMs() < end) {
        for (const auto* offer : {&plainOffer, &secretOffer}) {
            xcb_connection_t* c = offer->client.c;
            const Reply<xcb_generic_event_t> event = nextEvent(c, 5);
            if (!event)
                continue;
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR && offer == &secretOffer) {
                say("lost");
                return 0;
            }
            if (type != XCB_SELECTION_REQUEST)
                continue;
            const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
            say("asked for " + nameOf(c, request.target));
            const bool written = offer->write(request);
            const bool handsOver = offer == &plainOffer && !handed && request.target == plainOffer.targets;
            if (handsOver && before) {
                handed = second.take();
                say(handed ? "handed over" : "not handed over");
            }
            offer->client.answer(request, written ? request.property : xcb_atom_t(XCB_NONE));
            if (handsOver && !before) {
                handed = second.take();
                say(handed ? "handed over" : "not handed over");
            }
        }
    }
    return 0;
}

int trickle()
{
    Client owner;
    if (!owner.connect())
        return 1;
    const xcb_atom_t targets = atom(owner.c, "TARGETS"), utf8 = atom(owner.c, "UTF8_STRING");
    const xcb_atom_t incr = atom(owner.c, "INCR");
    if (!owner.take()) {
        say("not the owner");
        return 1;
    }
    say("owner");
    struct Transfer {
        xcb_window_t window;
        xcb_atom_t property;
        bool waiting; // for the requestor to take the last chunk
        long long due;
    };
    std::vector<Transfer> transfers;
    const uint32_t size = 10 * 1024 * 1024;
    for (;;) {
        const Reply<xcb_generic_event_t> event = nextEvent(owner.c, 50);
        const uint8_t type = event ? event->response_type & 0x7f : 0;
        if (type == XCB_SELECTION_CLEAR)
            say("lost");
        if (type == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
            say("asked for " + nameOf(owner.c, request.target));
            xcb_atom_t answered = request.property;
            if (request.target == targets) {
                const xcb_atom_t list[] = {targets, utf8};
                owner.put(request, XCB_ATOM_ATOM, 32, 2, list);
            } else if (request.target == utf8) {
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(owner.c, request.requestor, XCB_CW_EVENT_MASK, &events);
                owner.put(request, incr, 32, 1, &size);
                transfers.push_back({request.requestor, request.property, true, 0});
                say("sending");
            } else {
                answered = XCB_NONE;
            }
            owner.answer(request, answered);
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto& change = *reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            for (Transfer& t : transfers)
                if (t.window == change.window && t.property == change.atom &&
                    change.state == XCB_PROPERTY_DELETE && t.waiting) {
                    t.waiting = false;
                    t.due = nowMs() + 1000;
                }
        }
        for (Transfer& t : transfers)
            if (!t.waiting && nowMs() >= t.due) {
                xcb_change_property(owner.c, XCB_PROP_MODE_REPLACE, t.window, t.property, utf8, 8, 1, "a");
                xcb_flush(owner.c);
                t.waiting = true;
            }
    }
}

// Holds the clipboard offering `list` and giving `text` for `form` alone,
// until another program takes it.
int holdText(Client& owner, const std::vector<xcb_atom_t>& list, xcb_atom_t form, const std::string& text)
{
    const xcb_atom_t targets = atom(owner.c, "TARGETS");
    if (!owner.take()) {
        say("not the owner");
        return 1;
    }
    say("owner");
    while (xcb_generic_event_t* e = xcb_wait_for_event(owner.c)) {
        const Reply<xcb_generic_event_t> event(e, &std::free);
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            say("lost");
            return 0;
        }
        if (type != XCB_SELECTION_REQUEST)
            continue;
        const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(e);
        say("asked for " + nameOf(owner.c, request.target));
        xcb_atom_t answered = request.property;
        if (request.target == targets)
            owner.put(request, XCB_ATOM_ATOM, 32, list.size(), list.data());
        else if (request.target == form)
            owner.put(request, form, 8, text.size(), text.data());
        else
            answered = XCB_NONE;
        owner.answer(request, answered);
    }
    return 0;
}

int manyTypes(int count, const std::string& text)
{
    Client owner;
    if (!owner.connect())
        return 1;
    const xcb_atom_t utf8 = atom(owner.c, "UTF8_STRING");
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        const std::string name = "application/x-made-up-" + std::to_string(i);
        cookies.push_back(xcb_intern_atom(owner.c, 0, uint16_t(name.size()), name.c_str()));
    }
    std::vector<xcb_atom_t> list{atom(owner.c, "TARGETS")};
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(owner.c, cookie, nullptr),
                                                   &std::free);
        list.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    list.push_back(utf8);
    return holdText(owner, list, utf8, text);
}

int plainOnly(const std::string& text)
{
    Client owner;
    if (!owner.connect())
        return 1;
    const xcb_atom_t plain = atom(owner.c, "text/plain");
    return holdText(owner, {atom(owner.c, "TARGETS"), plain}, plain, text);
}

volatile std::sig_atomic_t woken = 0;

int busy(const std::string& text)
{
    Client owner;
    if (!owner.connect())
        return 1;
    std::signal(SIGUSR1, [](int) { woken = 1; });
    const TextOffer offer(owner, text);
    if (!owner.take()) {
        say("not the owner");
        return 1;
    }
    say("owner");
    bool answering = false;
    for (;;) {
        if (woken && !answering) {
            answering = true;
            say("answering");
        }
        const Reply<xcb_generic_event_t> event = nextEvent(owner.c, 50);
        if (!event && xcb_connection_has_error(owner.c) != 0)
            return 1;
        const uint8_t type = event ? event->response_type & 0x7f : 0;
        if (type == XCB_SELECTION_CLEAR) {
            say("lost");
            return 0;
        }
        if (type != XCB_SELECTION_REQUEST)
            continue;
        const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
        say("asked for " + nameOf(owner.c, request.target));
        if (answering)
            owner.answer(request, offer.write(request) ? request.property : xcb_atom_t(XCB_NONE));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "handover" && (args[3] == "before" || args[3] == "after"))
        return handover(args[1], args[2], args[3] == "before");
    if (args.size() == 1 && args[0] == "trickle")
        return trickle();
    if (args.size() == 3 && args[0] == "types")
        return manyTypes(std::atoi(args[1].c_str()), args[2]);
    if (args.size() == 2 && args[0] == "plain")
        return plainOnly(args[1]);
    if (args.size() == 2 && args[0] == "busy")
        return busy(args[1]);
    say("usage: clipboard_owner_probe handover PLAIN SECRET before|after | trickle | types COUNT TEXT | plain TEXT | "
        "busy TEXT");
    return 2;
}
