#include "platform/x11/X11SelectionTransfer.h"

#include "platform/log/DebugLog.h"

#include <QHash>
#include <QSet>

#include <xcb/xfixes.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>

namespace {

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void X11SelectionTransfer::Free::operator()(void* p) const
{
    std::free(p);
}

X11SelectionTransfer::X11SelectionTransfer(const std::atomic<bool>& stopping, std::int64_t transferLimit,
                                           QByteArray selection)
    : stopping_(stopping)
    , transferLimit_(transferLimit)
    , selectionName_(std::move(selection))
{
}

X11SelectionTransfer::~X11SelectionTransfer()
{
    close();
}

void X11SelectionTransfer::close()
{
    if (c_)
        xcb_disconnect(c_);
    c_ = nullptr;
    window_ = 0;
    chunked_ = false;
}

bool X11SelectionTransfer::open()
{
    if (c_ && xcb_connection_has_error(c_) == 0)
        return true;
    close();
    // What was read over the last connection is no longer vouched for.
    ++owners_;
    c_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen =
        xcb_connection_has_error(c_) == 0 ? xcb_setup_roots_iterator(xcb_get_setup(c_)).data : nullptr;
    const xcb_query_extension_reply_t* xfixes = screen ? xcb_get_extension_data(c_, &xcb_xfixes_id) : nullptr;
    if (!xfixes || !xfixes->present) {
        close();
        return false;
    }
    const std::unique_ptr<xcb_xfixes_query_version_reply_t, Free> version(xcb_xfixes_query_version_reply(
        c_, xcb_xfixes_query_version(c_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    selection_ = atom(selectionName_.constData());
    incr_ = atom("INCR");
    property_ = atom(QByteArray("KESTROVA_" + selectionName_).constData());
    if (!version || version->major_version < 2 || !selection_ || !incr_ || !property_) {
        close();
        return false;
    }
    root_ = screen->root;
    ownerNotice_ = std::uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    xcb_xfixes_select_selection_input(c_, root_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    return true;
}

xcb_atom_t X11SelectionTransfer::atom(const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QStringList X11SelectionTransfer::atomNames(const QList<xcb_atom_t>& atoms, const QList<QByteArray>& known,
                                            qsizetype unknownLimit)
{
    // Interned and named all at once: one wait for the server, not one per name.
    QList<xcb_intern_atom_cookie_t> interned;
    interned.reserve(known.size());
    for (const QByteArray& name : known)
        interned.append(xcb_intern_atom(c_, 0, std::uint16_t(name.size()), name.constData()));
    QHash<xcb_atom_t, QString> names;
    for (qsizetype i = 0; i < known.size(); ++i) {
        const std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
            xcb_intern_atom_reply(c_, interned[i], nullptr));
        if (reply && reply->atom != XCB_ATOM_NONE)
            names.insert(reply->atom, QString::fromLatin1(known[i]));
    }
    // Each once, in the order offered.
    QList<xcb_atom_t> distinct;
    QSet<xcb_atom_t> seen;
    for (const xcb_atom_t atom : atoms)
        if (!seen.contains(atom)) {
            seen.insert(atom);
            distinct.append(atom);
        }
    QList<xcb_atom_t> unknown;
    for (const xcb_atom_t atom : distinct)
        if (!names.contains(atom) && unknown.size() < unknownLimit)
            unknown.append(atom);
    QList<xcb_get_atom_name_cookie_t> asked;
    asked.reserve(unknown.size());
    for (const xcb_atom_t atom : unknown)
        asked.append(xcb_get_atom_name(c_, atom));
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        const std::unique_ptr<xcb_get_atom_name_reply_t, Free> reply(
            xcb_get_atom_name_reply(c_, asked[i], nullptr));
        if (reply)
            names.insert(unknown[i], QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                                         xcb_get_atom_name_name_length(reply.get())));
    }
    QStringList offered;
    for (const xcb_atom_t atom : distinct)
        if (const auto name = names.constFind(atom); name != names.cend())
            offered.append(*name);
    return offered;
}

xcb_window_t X11SelectionTransfer::catchUp()
{
    // The answer comes after every notice the server sent before it.
    const std::unique_ptr<xcb_get_selection_owner_reply_t, Free> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr));
    takeIn();
    return owner ? owner->owner : xcb_window_t(XCB_NONE);
}

void X11SelectionTransfer::takeIn()
{
    if (!c_)
        return;
    // Anything else left is an answer to a read given up.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const Event event(e);
        counted(*event);
    }
}

bool X11SelectionTransfer::counted(const xcb_generic_event_t& event)
{
    if ((event.response_type & 0x7f) != ownerNotice_)
        return false;
    if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event).selection != selection_)
        return false;
    ++owners_;
    return true;
}

std::optional<QByteArray> X11SelectionTransfer::read(xcb_atom_t target, qsizetype wanted, std::uint64_t from,
                                                     xcb_timestamp_t time)
{
    endRead();
    silent_ = timedOut_ = overdue_ = false;
    answerType_ = XCB_ATOM_NONE;
    from_ = from;
    // The owner these types came from no longer holds the clipboard: nothing
    // of its is to be had, and the new owner is not to be asked for it. One
    // given up on is not waited for again.
    holder_ = catchUp();
    if (owners_ != from_ || shunned()) {
        silent_ = true;
        return std::nullopt;
    }
    began_ = nowMs();
    window_ = xcb_generate_id(c_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(c_, window_, selection_, target, property_, time);
    xcb_flush(c_);
    const Event notify = next(XCB_SELECTION_NOTIFY);
    if (!notify || reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
        return std::nullopt;
    // Only as far as wanted: the rest stays with the server.
    const Property first = property(false, std::uint32_t((wanted + 3) / 4));
    if (!first)
        return std::nullopt;
    answerType_ = first->type;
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
        answerType_ = chunk->type;
        bytes += valueOf(*chunk);
    }
    return bytes;
}

void X11SelectionTransfer::letRestGo()
{
    // A read given up gives up its transfer too.
    while (chunked_ && !silent_ && next(XCB_PROPERTY_NOTIFY)) {
        const Property size = property(false, 0);
        if (!size || size->bytes_after == 0)
            break;
        forget();
    }
    endRead();
}

void X11SelectionTransfer::endRead()
{
    // An owner still sending to it finds it gone, as when a requestor quits.
    if (window_ && c_)
        xcb_destroy_window(c_, window_);
    window_ = 0;
    chunked_ = false;
}

X11SelectionTransfer::Event X11SelectionTransfer::next(std::uint8_t type)
{
    const std::int64_t asked = nowMs();
    const auto passed = [&] {
        const std::int64_t now = nowMs();
        timedOut_ = now - asked >= answerMs;
        overdue_ = now - began_ >= transferLimit_;
        return timedOut_ || overdue_;
    };
    while (!stopping_ && owners_ == from_ && !shunned() && !passed() && xcb_connection_has_error(c_) == 0) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            Event event(e);
            // A notice of a new owner comes before any answer it sent.
            if (counted(*event))
                break;
            if ((e->response_type & 0x7f) != type)
                continue;
            if (type == XCB_SELECTION_NOTIFY) {
                if (reinterpret_cast<const xcb_selection_notify_event_t*>(e)->requestor == window_)
                    return event;
                continue;
            }
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (change->window == window_ && change->atom == property_ &&
                change->state == XCB_PROPERTY_NEW_VALUE)
                return event;
        }
        if (owners_ != from_)
            break;
        pollfd readable{xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&readable, 1, 100);
    }
    silent_ = true;
    if ((timedOut_ || overdue_) && owners_ == from_)
        giveUp();
    if (overdue_)
        DebugLog::write("clip", QStringLiteral("владелец буфера передаёт дольше %1 с — брошено")
                                    .arg(double(transferLimit_) / 1000));
    return Event(nullptr);
}

bool X11SelectionTransfer::shunned()
{
    if (givingUpOn_ != XCB_NONE && givingUpOn_ == holder_ && owners_ == from_ && !givenUp())
        giveUp();
    return givenUp();
}

void X11SelectionTransfer::giveUp()
{
    givenUp_ = from_;
    givenUpAsks_ = asks_;
}

void X11SelectionTransfer::askAgain(std::uint64_t ask)
{
    if (ask > givenUpAsks_)
        givenUp_ = 0;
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
