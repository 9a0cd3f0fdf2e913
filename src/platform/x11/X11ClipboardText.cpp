#include "platform/x11/X11ClipboardText.h"

#include "platform/core/MainThread.h"

#include <QElapsedTimer>
#include <QPointer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

namespace {

// As long as Qt waits for a clipboard owner.
constexpr qint64 answerMs = 5000;

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;
using Property = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// One look at the clipboard's text: a connection, a window to receive it
// and the property it arrives in, all gone with the look.
class Transfer {
public:
    explicit Transfer(const std::atomic<bool>& stopping)
        : stopping_(stopping)
    {
    }
    ~Transfer()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool open()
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
        property_ = atom("KESTROVA_CLIPBOARD_TEXT");
        return clipboard_ && incr_ && property_;
    }

    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The text in the form `target`, at least `wanted` bytes of it when it is
    // that long; nothing when the owner refuses that form or does not answer.
    std::optional<QByteArray> read(xcb_atom_t target, qsizetype wanted)
    {
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        const Event notify = next(XCB_SELECTION_NOTIFY);
        if (!notify ||
            reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
            return std::nullopt;
        // Only as far as wanted: the rest stays with the server.
        const Property first = property(false, (wanted + 3) / 4);
        if (!first)
            return std::nullopt;
        if (first->type != incr_) {
            QByteArray bytes = valueOf(*first);
            forget();
            return bytes;
        }
        // In chunks (ICCCM's INCR): deleting the property asks for the next
        // chunk, and an empty one ends the text.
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

    // The chunks after those read are let go unread, so the owner's
    // transfer ends as it would.
    void letRestGo()
    {
        while (chunked_ && next(XCB_PROPERTY_NOTIFY)) {
            const Property size = property(false, 0);
            if (!size || size->bytes_after == 0)
                return;
            forget();
        }
    }

private:
    // The next event of `type` for this look, within the owner's time;
    // a property's notice counts only when a new chunk arrived.
    Event next(std::uint8_t type)
    {
        QElapsedTimer waited;
        waited.start();
        while (!stopping_ && waited.elapsed() < answerMs && xcb_connection_has_error(c_) == 0) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                Event event(e, &std::free);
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
        return Event(nullptr, &std::free);
    }

    Property property(bool remove, std::uint32_t words)
    {
        return Property(xcb_get_property_reply(c_,
                                               xcb_get_property(c_, remove ? 1 : 0, window_, property_,
                                                                XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                               nullptr),
                        &std::free);
    }

    static QByteArray valueOf(xcb_get_property_reply_t& reply)
    {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(&reply)),
                          xcb_get_property_value_length(&reply));
    }

    void forget()
    {
        xcb_delete_property(c_, window_, property_);
        xcb_flush(c_);
    }

    const std::atomic<bool>& stopping_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    bool chunked_ = false; // a transfer in chunks is still under way
};

} // namespace

X11ClipboardText::X11ClipboardText()
{
    worker_.setMaxThreadCount(1);
}

X11ClipboardText::~X11ClipboardText()
{
    stopping_ = true;
    worker_.clear();
    worker_.waitForDone();
}

void X11ClipboardText::read(qsizetype limit, const QObject* context,
                            std::function<void(std::optional<Pasteboard::Text>)> done)
{
    // Checked on the main thread only; the answer goes through `answers_`,
    // which outlives every read.
    const QPointer<const QObject> receiver(context);
    worker_.start([this, limit, receiver, done = std::move(done)] {
        std::optional<Pasteboard::Text> text;
        Transfer transfer(stopping_);
        if (transfer.open()) {
            // UTF-8 as X names it, as the MIME type says it, else Latin-1.
            for (const auto& [form, utf8] :
                 {std::pair{"UTF8_STRING", true}, std::pair{"text/plain;charset=utf-8", true},
                  std::pair{"STRING", false}}) {
                std::optional<QByteArray> bytes = transfer.read(transfer.atom(form), limit + 4);
                if (!bytes)
                    continue;
                if (bytes->endsWith('\0'))
                    bytes->chop(1);
                text = Pasteboard::startOf(utf8 ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes),
                                           limit);
                break;
            }
        }
        MainThread::post(&answers_, [receiver, done, text] {
            if (receiver)
                done(text);
        });
        transfer.letRestGo();
    });
}
