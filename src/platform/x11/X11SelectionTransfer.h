#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

// Reads what a selection's owner offers (CLIPBOARD, PRIMARY for a middle
// click's paste, or a drag's XdndSelection for a drop), over an X connection
// of its own, used on one thread at a time, with a window of its own for each
// read. XFixes tells the connection of every change of owner, and the server
// keeps those notices in order with the owners' answers on it: an answer
// that comes after a notice may be the new owner's. So each change is
// counted (`owners`), and a read given the count its types were read at
// takes no answer that comes after a change: a password manager's copy
// taking over from a plain one between the two reads is never read as the
// plain one's content. A change also ends a read at once, whatever it waits
// for: the owner asked no longer holds the clipboard. An owner that let a
// read go unanswered (none in time, or a transfer past its time) is asked
// nothing more until the clipboard changes hands, but by a read asked for a
// person after it was given up on (`askAgain`): an owner busy for a moment
// is not taken for dead while it holds the clipboard.
class X11SelectionTransfer {
public:
    // As long as Qt waits for a clipboard owner's answer.
    static constexpr std::int64_t answerMs = 5000;
    // The most a whole transfer takes, chunks let go included. On a local X
    // server the most taken (a 128 MiB picture) and the rest of a 200 MB text
    // pass in a few seconds even in a Debug build on a busy machine; an owner
    // slower than that is trickling, and the one worker, with every later
    // read behind it, would wait for it: as kestrova-fetch's whole-transfer
    // limit keeps a trickling server from holding a fetch.
    static constexpr std::int64_t transferMs = 20000;

    // Transfers are given up after `transferLimit` ms; `selection` is the
    // selection's X name.
    X11SelectionTransfer(const std::atomic<bool>& stopping, std::int64_t transferLimit = transferMs,
                         QByteArray selection = QByteArrayLiteral("CLIPBOARD"));
    ~X11SelectionTransfer();
    X11SelectionTransfer(const X11SelectionTransfer&) = delete;
    X11SelectionTransfer& operator=(const X11SelectionTransfer&) = delete;

    // The X name of the selection read.
    const QByteArray& selection() const { return selectionName_; }
    // Connects, the first time and after the connection broke; false without
    // an X server or XFixes (then no change of owner could be heard).
    bool open();
    xcb_atom_t atom(const char* name);
    // The names of `atoms`, in their order: those of `known` without asking
    // the server, of the others at most `unknownLimit` (asked all at once);
    // the rest are left out.
    QStringList atomNames(const QList<xcb_atom_t>& atoms, const QList<QByteArray>& known,
                          qsizetype unknownLimit);

    // Takes in the notices of every change of owner the server made so far
    // (one round trip); the owner now, XCB_NONE when there is none.
    xcb_window_t catchUp();
    // Takes in the notices already come, without a round trip.
    void takeIn();
    // The changes of owner heard, counted from before the first connection;
    // a new connection counts as one more.
    std::uint64_t owners() const { return owners_; }

    // The content in the form `target`, at least `wanted` bytes of it when it
    // is that long (the rest stays with the server); nothing when the owner
    // refuses that form, gives no answer (then `silent`), was given up on
    // before (then `silent` at once, nothing asked), or the owner has
    // changed since `owners()` was `from`. `time` is the moment the content
    // is asked as of: a drag's source answers for the drop made at that time.
    std::optional<QByteArray> read(xcb_atom_t target, qsizetype wanted, std::uint64_t from,
                                   xcb_timestamp_t time = XCB_CURRENT_TIME);
    // The type the owner gave the last read's content as.
    xcb_atom_t answerType() const { return answerType_; }
    // The last read got no answer: none in time, none before another owner
    // took the clipboard, the transfer was given up, or its owner had been.
    bool silent() const { return silent_; }
    // The last read waited the whole `answerMs` for one answer in vain.
    bool timedOut() const { return timedOut_; }
    // The last read's owner was answering, but its transfer outlasted
    // `transferLimit` and was given up: a trickle, not silence.
    bool trickled() const { return overdue_ && !timedOut_; }
    // The last read's owner is given up on: it let this read or an earlier
    // one go unanswered in time, or a transfer pass its time (the letting go
    // after the read included), or another reader gave up on it.
    bool givenUp() const { return givenUp_ != 0 && givenUp_ == from_; }
    // Who held the selection at the last read.
    xcb_window_t holder() const { return holder_; }
    // Numbers a read asked for a person (a paste), from any thread, as it is asked.
    std::uint64_t ask() { return ++asks_; }
    // Before the read numbered `ask`: an owner given up on before it was
    // asked is asked again. One asked while the owner was waited on takes
    // that wait's end as its answer: pastes pressed during a wait cost
    // no wait of their own.
    void askAgain(std::uint64_t ask);
    // Another reader gave up on `owner`: a read of it under way here ends
    // now, as one unanswered in time does, and it is read no more. Called
    // from any thread; XCB_NONE forgets it (a giving up asked before a read
    // began is not that read's).
    void giveUpOn(xcb_window_t owner) { givingUpOn_ = owner; }
    // The chunks after those read are let go unread, so the owner's transfer
    // ends as it would; within the transfer's time, and while the owner holds
    // the clipboard. Ends the read: its window goes.
    void letRestGo();

private:
    struct Free {
        void operator()(void* p) const;
    };
    using Event = std::unique_ptr<xcb_generic_event_t, Free>;
    using Property = std::unique_ptr<xcb_get_property_reply_t, Free>;

    // The next event of `type` for this read's window, within the owner's
    // time and the transfer's, while the owner holds the clipboard; a
    // property's notice counts only when a new chunk arrived.
    Event next(std::uint8_t type);
    // Counts a notice of a change of owner; true for one.
    bool counted(const xcb_generic_event_t& event);
    // The read's owner is given up on, here or by another reader.
    bool shunned();
    void giveUp();
    Property property(bool remove, std::uint32_t words);
    void forget();
    void close();
    void endRead();
    static QByteArray valueOf(xcb_get_property_reply_t& reply);

    const std::atomic<bool>& stopping_;
    const std::int64_t transferLimit_;
    const QByteArray selectionName_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t ownerNotice_ = 0; // XFixes' SelectionNotify
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    std::uint64_t owners_ = 0;
    // The owner, as `owners_` counts them, given up on; 0 for none.
    std::uint64_t givenUp_ = 0;
    // The reads asked for a person so far, and by the time the owner was given up on.
    std::atomic<std::uint64_t> asks_{0};
    std::uint64_t givenUpAsks_ = 0;
    std::atomic<xcb_window_t> givingUpOn_{XCB_NONE};
    xcb_window_t holder_ = XCB_NONE;
    // The read under way: its window, the owner it reads from, when it began.
    xcb_window_t window_ = 0;
    std::uint64_t from_ = 0;
    std::int64_t began_ = 0;
    bool chunked_ = false; // a transfer in chunks is still under way
    xcb_atom_t answerType_ = XCB_ATOM_NONE;
    bool silent_ = false;
    bool timedOut_ = false;
    bool overdue_ = false;
};
