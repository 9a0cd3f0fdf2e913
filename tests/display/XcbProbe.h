#pragma once

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// What the probes that own a selection over xcb share: their lines on
// standard output, atoms by name and back, and a steady clock.
namespace XcbProbe {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

inline xcb_atom_t atom(xcb_connection_t* c, const std::string& name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline std::string nameOf(xcb_connection_t* c, xcb_atom_t atom)
{
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
    return reply ? std::string(xcb_get_atom_name_name(reply.get()),
                               size_t(xcb_get_atom_name_name_length(reply.get())))
                 : std::string("?");
}

inline long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The next event of `c`, or none once `ms` have passed or the connection
// broke; a reply read meanwhile does not end the wait.
inline Reply<xcb_generic_event_t> nextEvent(xcb_connection_t* c, long long ms)
{
    const long long until = nowMs() + ms;
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c))
            return Reply<xcb_generic_event_t>(event, &std::free);
        const long long left = until - nowMs();
        if (left <= 0 || xcb_connection_has_error(c) != 0)
            return Reply<xcb_generic_event_t>(nullptr, &std::free);
        pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&readable, 1, int(left));
    }
}

} // namespace XcbProbe
