#include "platform/x11/X11Drops.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>

namespace {

// A source may have gone meanwhile: the error of sending to its window is
// dropped, not reported by Qt.
void send(xcb_connection_t* c, xcb_window_t to, const char* message, xcb_window_t window, std::uint32_t flags,
          std::uint32_t action)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = X11::atom(message);
    event.data.data32[0] = window;
    event.data.data32[1] = flags;
    event.data.data32[2] = action;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_discard_reply(c, sent.sequence);
    xcb_flush(c);
}

xcb_atom_t actionAtom(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return X11::atom("XdndActionCopy");
    case Qt::MoveAction:
        return X11::atom("XdndActionMove");
    case Qt::LinkAction:
        return X11::atom("XdndActionLink");
    default:
        return XCB_ATOM_NONE;
    }
}

} // namespace

X11Drops::X11Drops()
{
    if (X11::connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Drops::~X11Drops()
{
    if (X11::connection())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // A drop still read is refused: its source waits for no one.
    for (const quint64 id : taken_.keys())
        finish(Drop{id}, Qt::IgnoreAction);
}

bool X11Drops::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !onDrop)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* drop = static_cast<const xcb_client_message_event_t*>(message);
    if (drop->format != 32 || drop->type != X11::atom("XdndDrop"))
        return false;
    xcb_connection_t* c = X11::connection();
    const Taken taken{drop->data.data32[0], drop->window, drop->data.data32[2]};
    // A drag of our own between our windows: Qt holds its data.
    if (X11::clientOf(c, taken.source) == X11::clientOf(c, taken.window))
        return false;
    const Drop made{++lastId_};
    taken_.insert(made.id, taken);
    if (!onDrop(made)) {
        taken_.remove(made.id);
        return false;
    }
    // Qt forgets the drag as it does when one leaves the window; it never
    // hears of the drop, so it reads nothing of it.
    send(c, taken.window, "XdndLeave", taken.source, 0, 0);
    return true;
}

void X11Drops::read(const Drop& drop, const QStringList& types, qsizetype limit, const QObject* context,
                    std::function<void(Contents)> done)
{
    const auto it = taken_.constFind(drop.id);
    if (it == taken_.cend())
        return done(Contents{});
    if (!reader_)
        reader_ = std::make_unique<X11ClipboardReader>(X11SelectionTransfer::transferMs,
                                                       QByteArrayLiteral("XdndSelection"));
    reader_->readDrop(it->source, it->time, types, limit, context, std::move(done));
}

void X11Drops::finish(const Drop& drop, Qt::DropAction action)
{
    const Taken taken = taken_.take(drop.id);
    xcb_connection_t* c = X11::connection();
    if (!c || taken.source == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t done = actionAtom(action);
    send(c, taken.source, "XdndFinished", taken.window, done == XCB_ATOM_NONE ? 0 : 1, done);
    DebugLog::write("drop", done == XCB_ATOM_NONE ? "бросок не принят" : "бросок принят");
}
