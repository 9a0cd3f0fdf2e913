#pragma once

#include "platform/desktop/Drops.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/x11/X11SelectionTransfer.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

// Reads what another program holds on the clipboard (the CLIPBOARD
// selection; another reader the PRIMARY one, for a middle click, another the
// XdndSelection, for a drop): the types it offers, the content in one of them and its text,
// over an X connection of its own on a thread of its own, and only as far as
// it is wanted. Qt reads on the main thread and waits there: an owner that
// never answers held the app for as long as it kept the clipboard, and
// 100 MB of text held it for seconds. Here the main thread waits for nothing;
// one read runs at a time, each answer of the owner is waited for at most
// 5 s, a whole transfer at most 20 s, and none at all once another program
// has taken the clipboard, so a hung or trickling owner costs one worker's
// wait; of a longer content only its start is taken in, and the rest of a
// transfer in chunks is let go unread (the chunks are deleted, so the owner
// finishes as it would). A content read takes only what the owner of the
// offer's types gave (see X11SelectionTransfer).
class X11ClipboardReader {
public:
    // Transfers are given up after `transferMs`; `selection` is the X name of
    // the selection read.
    explicit X11ClipboardReader(std::int64_t transferMs = X11SelectionTransfer::transferMs,
                                QByteArray selection = QByteArrayLiteral("CLIPBOARD"));
    // A read under way stops at its next wait.
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // Told on the main thread, before the answer, when the owner read (its
    // window) was given up on (it let this read or an earlier one go
    // unanswered in time): this reader asks it nothing more but for a paste
    // asked after that, and the caller may spare it the others' reads (giveUpOn).
    using GivenUp = std::function<void(xcb_window_t owner)>;

    // As Pasteboard's reads: `done` on the main thread, while `context`
    // lives. The offer's `owner` is this reader's; its `count` is left to the
    // caller.
    void readTypes(const QObject* context, std::function<void(std::optional<Pasteboard::Offer>)> done,
                   GivenUp givenUp = {});
    void readData(const Pasteboard::Offer& offer, const QString& type, qsizetype limit,
                  const QObject* context, std::function<void(std::optional<QByteArray>)> done,
                  GivenUp givenUp = {});
    void readText(const Pasteboard::Offer& offer, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<Pasteboard::Text>)> done, GivenUp givenUp = {});
    // As Pasteboard::readPaste: the types, then the text in the first of its
    // forms offered, in one go on the worker, of the owner that held the
    // clipboard when it was asked: a paste that waited behind another while
    // a later copy was made reads nothing (unanswered). A person asked for
    // it: an owner given up on before that is asked again, and one given up
    // on while the paste waited its turn is not (that was its answer).
    void readPaste(qsizetype limit, const QObject* context, std::function<void(Pasteboard::Paste)> done,
                   GivenUp givenUp = {});
    // As Drops::read, by the reader of the XdndSelection: what the drag's
    // `source` offers, asked as of the drop's `time` (a source tells its
    // drops apart by it), and only while `source` still holds the selection.
    void readDrop(std::uint32_t source, std::uint32_t time, const QStringList& types, qsizetype limit,
                  const QObject* context, std::function<void(Drops::Contents)> done);
    // Another program, or the app, took the clipboard: the worker takes in
    // the server's notice of it, which would otherwise wait in the server
    // until the next read.
    void clipboardChanged();
    // Another reader gave up on `owner`: the read of it under way here ends
    // at once, and the reads behind it ask it nothing.
    void giveUpOn(xcb_window_t owner) { transfer_.giveUpOn(owner); }

private:
    // Runs `job` on the worker over the reader's transfer and hands its
    // answer to `done`.
    template <class T>
    void run(const QObject* context, std::function<std::optional<T>(X11SelectionTransfer&)> job,
             std::function<void(std::optional<T>)> done, GivenUp givenUp);

    // Where the answers are posted: the reader that asked may be gone by then.
    QObject answers_;
    QThreadPool worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> takingIn_{false};
    const QByteArray selection_;
    // Used on the worker only, but for its `ask`.
    X11SelectionTransfer transfer_;
    bool saidUnopened_ = false;
    // The text forms the owner of the last types read offers, for the text
    // read given its offer.
    struct OfferedTexts {
        std::uint64_t owner = 0;
        QList<QByteArray> forms;
    } offeredTexts_;
};
