#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

// One look at what the CLIPBOARD selection's owner offers, over an X
// connection and a window of its own, all gone with the look. Each answer of
// the owner is waited for at most `answerMs`; a first answer is not waited
// for at all once another program has taken the clipboard (`changes` moved
// past `seen`): the owner asked is no longer the one that holds it.
class X11SelectionTransfer {
public:
    // As long as Qt waits for a clipboard owner.
    static constexpr std::int64_t answerMs = 5000;

    X11SelectionTransfer(const std::atomic<bool>& stopping, const std::atomic<std::uint64_t>& changes,
                         std::uint64_t seen);
    ~X11SelectionTransfer();
    X11SelectionTransfer(const X11SelectionTransfer&) = delete;
    X11SelectionTransfer& operator=(const X11SelectionTransfer&) = delete;

    bool open();
    xcb_atom_t atom(const char* name);
    QStringList atomNames(const QList<xcb_atom_t>& atoms);

    // The content in the form `target`, at least `wanted` bytes of it when it
    // is that long (the rest stays with the server); nothing when the owner
    // refuses that form or gives no answer (then `silent`).
    std::optional<QByteArray> read(xcb_atom_t target, qsizetype wanted);
    // The last read got no answer: none in time, or none before a newer
    // owner took the clipboard.
    bool silent() const { return silent_; }
    // The last read waited the whole `answerMs` in vain.
    bool timedOut() const { return timedOut_; }
    // The chunks after those read are let go unread, so the owner's transfer
    // ends as it would.
    void letRestGo();

private:
    struct Free {
        void operator()(void* p) const;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, Free>;
    using Property = std::unique_ptr<xcb_get_property_reply_t, Free>;

    // The next event of `type` for this look, within the owner's time; a
    // property's notice counts only when a new chunk arrived.
    Event next(std::uint8_t type);
    Property property(bool remove, std::uint32_t words);
    void forget();
    static QByteArray valueOf(xcb_get_property_reply_t& reply);

    const std::atomic<bool>& stopping_;
    const std::atomic<std::uint64_t>& changes_;
    const std::uint64_t seen_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    bool chunked_ = false; // a transfer in chunks is still under way
    bool silent_ = false;
    bool timedOut_ = false;
};
