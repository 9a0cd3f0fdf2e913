#include "platform/x11/X11SelectionTransfer.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <cstring>

#include <poll.h>

void X11SelectionTransfer::Free::operator()(void* p) const
{
    std::free(p);
}

X11SelectionTransfer::X11SelectionTransfer(const std::atomic<bool>& stopping,
                                           const std::atomic<std::uint64_t>& changes, std::uint64_t seen)
    : stopping_(stopping)
    , changes_(changes)
    , seen_(seen)
{
}

X11SelectionTransfer::~X11SelectionTransfer()
{
    if (c_)
        xcb_disconnect(c_);
}

bool X11SelectionTransfer::open()
{
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_) != 0)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    if (!screen)
        return false;
    window_ = xcb_generate_id(c_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    clipboard_ = atom("CLIPBOARD");
    incr_ = atom("INCR");
    property_ = atom("KESTROVA_CLIPBOARD");
    return clipboard_ && incr_ && property_;
}

xcb_atom_t X11SelectionTransfer::atom(const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QStringList X11SelectionTransfer::atomNames(const QList<xcb_atom_t>& atoms)
{
    // Asked all at once: one wait for the server, not one per name.
    QList<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(atoms.size());
    for (const xcb_atom_t atom : atoms)
        cookies.append(xcb_get_atom_name(c_, atom));
    QStringList names;
    for (const xcb_get_atom_name_cookie_t& cookie : cookies) {
        const std::unique_ptr<xcb_get_atom_name_reply_t, Free> reply(
            xcb_get_atom_name_reply(c_, cookie, nullptr));
        if (reply)
            names.append(QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                             xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

std::optional<QByteArray> X11SelectionTransfer::read(xcb_atom_t target, qsizetype wanted)
{
    silent_ = timedOut_ = false;
    xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    const Event notify = next(XCB_SELECTION_NOTIFY);
    if (!notify || reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
        return std::nullopt;
    // Only as far as wanted: the rest stays with the server.
    const Property first = property(false, std::uint32_t((wanted + 3) / 4));
    if (!first)
        return std::nullopt;
    if (first->type != incr_) {
        QByteArray bytes = valueOf(*first);
        forget();
        return bytes;
    }
    // In chunks (ICCCM's INCR): deleting the property asks for the next
    // chunk, and an empty one ends the content.
    chunked_ = true;
    forget();
    QByteArray bytes;
    while (bytes.size() < wanted) {
        if (!next(XCB_PROPERTY_NOTIFY))
            return std::nullopt;
        const Property chunk = property(true, UINT32_MAX / 4);
        if (!chunk)
            return std::nullopt;
        if (xcb_get_property_value_length(chunk.get()) == 0) {
            chunked_ = false;
            break;
        }
        bytes += valueOf(*chunk);
    }
    return bytes;
}

void X11SelectionTransfer::letRestGo()
{
    while (chunked_ && next(XCB_PROPERTY_NOTIFY)) {
        const Property size = property(false, 0);
        if (!size || size->bytes_after == 0)
            return;
        forget();
    }
}

X11SelectionTransfer::Event X11SelectionTransfer::next(std::uint8_t type)
{
    QElapsedTimer waited;
    waited.start();
    // An owner that has begun to answer finishes its transfer; one that has
    // not yet said a word is not waited for once it lost the clipboard.
    const auto givenUp = [&] { return type == XCB_SELECTION_NOTIFY && changes_ != seen_; };
    while (!stopping_ && !givenUp() && waited.elapsed() < answerMs && xcb_connection_has_error(c_) == 0) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            Event event(e);
            if ((e->response_type & 0x7f) != type)
                continue;
            if (type != XCB_PROPERTY_NOTIFY)
                return event;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE)
                return event;
        }
        pollfd readable{xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&readable, 1, 100);
    }
    silent_ = true;
    timedOut_ = waited.elapsed() >= answerMs;
    return Event(nullptr);
}

X11SelectionTransfer::Property X11SelectionTransfer::property(bool remove, std::uint32_t words)
{
    return Property(xcb_get_property_reply(
        c_, xcb_get_property(c_, remove ? 1 : 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
}

QByteArray X11SelectionTransfer::valueOf(xcb_get_property_reply_t& reply)
{
    return QByteArray(static_cast<const char*>(xcb_get_property_value(&reply)),
                      xcb_get_property_value_length(&reply));
}

void X11SelectionTransfer::forget()
{
    xcb_delete_property(c_, window_, property_);
    xcb_flush(c_);
}
