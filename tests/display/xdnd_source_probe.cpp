// Another program's drag, made over XDND by hand for the display tests: it
// takes the XdndSelection, comes over the window under a point (XdndEnter
// and two XdndPositions there) and drops, then by its mode
//
//   xdnd_source_probe hang X Y TYPE...          never answers a request,
//   xdnd_source_probe die X Y TYPE...           quits at the first request,
//   xdnd_source_probe answer:FILE X Y TYPE...   answers every request with
//                                               FILE's bytes (in chunks,
//                                               ICCCM's INCR, where they
//                                               are more than one request
//                                               carries, as a program must),
//   xdnd_source_probe trickle X Y TYPE...       answers every request in
//                                               chunks (ICCCM's INCR) of a
//                                               byte a second, for as long
//                                               as it is read,
//   xdnd_source_probe held:FILE X Y TYPE...     answers every request by INCR
//                                               with FILE's first half, and
//                                               the rest once it gets SIGUSR1,
//
// as a program that hung, crashed, works, or works over a poor link. TYPE:
// what the drag offers ("text/uri-list", "text/plain"). It prints "status: 1"
// (or 0) as the target answers its first position, "asked before the drop for
// TARGET" for a request the target makes before the drop, "dropped", "asked
// for TARGET" for each request after it, "sending" as chunks begin, and
// "finished: 1 XdndActionCopy" (or
// "finished: 0 none") as the target says how the drop ended, then quits; a
// minute without that end, "no end".

#include "XcbProbe.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


namespace {

using XcbProbe::atom;
using XcbProbe::nameOf;
using XcbProbe::nowMs;
using XcbProbe::Reply;
using XcbProbe::say;

struct Source {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_window_t window = 0;
    // What came while `now` waited for its own event.
    std::deque<Reply<xcb_generic_event_t>> held;

    // The next event, within `ms`; none when the time is up.
    Reply<xcb_generic_event_t> next(long long ms)
    {
        if (!held.empty()) {
            Reply<xcb_generic_event_t> first = std::move(held.front());
            held.pop_front();
            return first;
        }
        return XcbProbe::nextEvent(c, ms);
    }

    // A server time of now, from a change to a property of our own window.
    xcb_timestamp_t now()
    {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
        std::deque<Reply<xcb_generic_event_t>> others;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        const long long until = nowMs() + 5000;
        while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
            Reply<xcb_generic_event_t> event(raw, &std::free);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(raw)->window == window) {
                time = reinterpret_cast<xcb_property_notify_event_t*>(raw)->time;
                break;
            }
            others.push_back(std::move(event));
            if (nowMs() > until)
                break;
        }
        for (auto& event : others)
            held.push_back(std::move(event));
        return time;
    }

    void send(xcb_window_t to, const char* message, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3,
              std::uint32_t d4) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = to;
        event.type = atom(c, message);
        event.data.data32[0] = window;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        event.data.data32[3] = d3;
        event.data.data32[4] = d4;
        xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c);
    }

    // The top-level window under the point that takes XDND drops.
    xcb_window_t awareAt(int x, int y) const
    {
        const xcb_atom_t aware = atom(c, "XdndAware");
        xcb_window_t under = root;
        for (int depth = 0; depth < 16 && under != XCB_WINDOW_NONE; ++depth) {
            if (under != root) {
                const Reply<xcb_get_property_reply_t> property(
                    xcb_get_property_reply(c, xcb_get_property(c, 0, under, aware, XCB_ATOM_ANY, 0, 1),
                                           nullptr),
                    &std::free);
                if (property && property->type != XCB_ATOM_NONE)
                    return under;
            }
            const Reply<xcb_translate_coordinates_reply_t> child(
                xcb_translate_coordinates_reply(
                    c, xcb_translate_coordinates(c, root, under, std::int16_t(x), std::int16_t(y)), nullptr),
                &std::free);
            under = child ? child->child : xcb_window_t(XCB_WINDOW_NONE);
        }
        return XCB_WINDOW_NONE;
    }

    void answer(const xcb_selection_request_event_t& request, const std::string& bytes) const
    {
        answer(request, request.target, 8, std::uint32_t(bytes.size()), bytes.data());
    }

    void answer(const xcb_selection_request_event_t& request, xcb_atom_t type, std::uint8_t format,
                std::uint32_t count, const void* data) const
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, format, count,
                            data);
        xcb_send_event(c, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }
};

// A content sent in chunks, as the requestor takes each one: a trickle's
// byte a second for ever, a large answer's chunks at once, or a held
// answer's halves.
struct Trickle {
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t type;
    bool taken = false; // the last chunk (or the size first) was taken
    long long due = 0;
    // The pieces to send, the last one empty (the end); none: a byte a
    // second for as long as it is read.
    std::vector<std::string> pieces;
    std::size_t sent = 0;
    bool holdsSecond = false; // the second piece waits for SIGUSR1
};

volatile std::sig_atomic_t woken = 0;

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5) {
        say("usage: xdnd_source_probe hang|die|answer:FILE|trickle|held:FILE X Y TYPE...");
        return 2;
    }
    const std::string mode = argv[1];
    const int x = std::stoi(argv[2]);
    const int y = std::stoi(argv[3]);
    std::string bytes;
    const bool held = mode.rfind("held:", 0) == 0;
    if (mode.rfind("answer:", 0) == 0 || held) {
        std::ifstream file(mode.substr(mode.find(':') + 1), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::signal(SIGUSR1, [](int) { woken = 1; });

    Source source;
    source.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(source.c) != 0) {
        say("no display");
        return 1;
    }
    source.root = xcb_setup_roots_iterator(xcb_get_setup(source.c)).data->root;
    source.window = xcb_generate_id(source.c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(source.c, XCB_COPY_FROM_PARENT, source.window, source.root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    std::vector<xcb_atom_t> types;
    for (int i = 4; i < argc; ++i)
        types.push_back(atom(source.c, argv[i]));
    if (types.size() > 3)
        xcb_change_property(source.c, XCB_PROP_MODE_REPLACE, source.window, atom(source.c, "XdndTypeList"),
                            XCB_ATOM_ATOM, 32, std::uint32_t(types.size()), types.data());
    const xcb_atom_t selection = atom(source.c, "XdndSelection");
    xcb_set_selection_owner(source.c, source.window, selection, source.now());
    const xcb_window_t target = source.awareAt(x, y);
    if (target == XCB_WINDOW_NONE) {
        say("no window takes drops there");
        return 1;
    }
    const std::uint32_t copy = atom(source.c, "XdndActionCopy");
    const auto type = [&](size_t i) { return i < types.size() ? types[i] : xcb_atom_t(XCB_ATOM_NONE); };
    source.send(target, "XdndEnter", (5u << 24) | (types.size() > 3 ? 1u : 0u), type(0), type(1), type(2));
    const auto moveTo = [&](int px) {
        source.send(target, "XdndPosition", 0, (std::uint32_t(px) << 16) | std::uint32_t(y), source.now(),
                    copy);
    };
    moveTo(x);

    const xcb_atom_t status = atom(source.c, "XdndStatus");
    const xcb_atom_t finished = atom(source.c, "XdndFinished");
    const xcb_atom_t incr = atom(source.c, "INCR");
    std::vector<Trickle> trickles;
    bool dropped = false;
    bool statusSeen = false;
    long long until = nowMs() + 5000;
    for (;;) {
        // A trickle's next byte, a second after the one before was taken;
        // the next piece at once.
        for (Trickle& t : trickles) {
            if (!t.taken || nowMs() < t.due || (t.holdsSecond && t.sent == 1 && !woken))
                continue;
            if (t.pieces.empty()) {
                xcb_change_property(source.c, XCB_PROP_MODE_REPLACE, t.window, t.property, t.type, 8, 1, "a");
            } else {
                const std::string& piece = t.pieces[t.sent++];
                xcb_change_property(source.c, XCB_PROP_MODE_REPLACE, t.window, t.property, t.type, 8,
                                    std::uint32_t(piece.size()), piece.data());
                if (t.holdsSecond && t.sent == 1)
                    say("holding the rest");
            }
            xcb_flush(source.c);
            t.taken = false;
        }
        const long long left = until - nowMs();
        Reply<xcb_generic_event_t> event = source.next(trickles.empty() ? left : std::min(left, 50LL));
        if (!event && nowMs() < until)
            continue;
        if (!event) {
            if (!dropped) {
                if (!statusSeen)
                    say("no status");
                // A second position, as a hand moves on, and the drop.
                moveTo(x + 1);
                source.send(target, "XdndDrop", 0, source.now(), 0, 0);
                say("dropped");
                dropped = true;
                until = nowMs() + 60000;
                continue;
            }
            say("no end");
            return 1;
        }
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (message->type == status && !statusSeen) {
                statusSeen = true;
                say("status: " + std::to_string(message->data.data32[1] & 1));
                // Let go soon after the target has answered, as a hand does.
                until = nowMs() + 200;
            } else if (message->type == finished) {
                const std::uint32_t action = message->data.data32[2];
                say("finished: " + std::to_string(message->data.data32[1] & 1) + " " +
                    (action != XCB_ATOM_NONE ? nameOf(source.c, action) : std::string("none")));
                return 0;
            }
            break;
        }
        case XCB_SELECTION_REQUEST: {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event.get());
            say((dropped ? "asked for " : "asked before the drop for ") + nameOf(source.c, request->target));
            if (!dropped || mode == "hang")
                break;
            if (mode == "die")
                return 0;
            // Room for one property's bytes in a request, its header aside.
            const std::size_t room = std::size_t(xcb_get_maximum_request_length(source.c)) * 4 - 64;
            if (mode == "trickle" || held || bytes.size() > room) {
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(source.c, request->requestor, XCB_CW_EVENT_MASK, &events);
                const std::uint32_t size = mode == "trickle" ? 1024 * 1024 : std::uint32_t(bytes.size());
                source.answer(*request, incr, 32, 1, &size);
                Trickle& t = trickles.emplace_back();
                t.window = request->requestor;
                t.property = request->property;
                t.type = request->target;
                t.holdsSecond = held;
                if (held) {
                    t.pieces = {bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2)};
                } else if (mode != "trickle") {
                    constexpr std::size_t chunk = 256 * 1024;
                    for (std::size_t at = 0; at < bytes.size(); at += chunk)
                        t.pieces.push_back(bytes.substr(at, chunk));
                }
                if (!t.pieces.empty())
                    t.pieces.emplace_back();
                say("sending");
                break;
            }
            source.answer(*request, bytes);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            for (Trickle& t : trickles)
                if (t.window == change->window && t.property == change->atom &&
                    change->state == XCB_PROPERTY_DELETE && !t.taken && (t.pieces.empty() || t.sent < t.pieces.size())) {
                    t.taken = true;
                    t.due = nowMs() + (t.pieces.empty() ? 1000 : 0);
                }
            break;
        }
        default:
            break;
        }
    }
}
