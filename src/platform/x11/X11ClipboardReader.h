#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

class X11SelectionTransfer;

// Reads what another program holds on the clipboard (the CLIPBOARD
// selection): the types it offers, the content in one of them and its text,
// each over an X connection of its own on a thread of its own, and only as
// far as it is wanted. Qt reads on the main thread and waits there: an owner
// that never answers held the app for as long as it kept the clipboard, and
// 100 MB of text held it for seconds. Here the main thread waits for nothing;
// one read runs at a time, each answer of the owner is waited for at most 5 s
// and not at all once another program has taken the clipboard, so a hung
// owner costs one worker's wait; of a longer content only its start is taken
// in, and the rest of a transfer in chunks is let go unread (the chunks are
// deleted, so the owner finishes as it would).
class X11ClipboardReader {
public:
    X11ClipboardReader();
    // A read under way stops at its next wait.
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // As Pasteboard's reads: `done` on the main thread, while `context` lives.
    void readTypes(const QObject* context, std::function<void(std::optional<QStringList>)> done);
    void readData(const QString& type, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<QByteArray>)> done);
    void readText(qsizetype limit, const QObject* context,
                  std::function<void(std::optional<Pasteboard::Text>)> done);
    // Another program, or the app, took the clipboard: a read still waiting
    // for the previous owner's first answer gives up.
    void clipboardChanged() { ++changes_; }

private:
    // Runs `job` on the worker over a transfer of its own and hands its
    // answer to `done`.
    template <class T>
    void run(const QObject* context, std::function<std::optional<T>(X11SelectionTransfer&)> job,
             std::function<void(std::optional<T>)> done);

    // Where the answers are posted: the reader that asked may be gone by then.
    QObject answers_;
    QThreadPool worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> changes_{0};
};
