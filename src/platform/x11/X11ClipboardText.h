#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <optional>

// The clipboard's text (the CLIPBOARD selection as UTF-8, else Latin-1) read
// over an X connection of its own on a thread of its own, and only as far as
// it is wanted. Qt reads a selection whole on the main thread: 100 MB held it
// up for seconds and took 300 MB at its peak. Here the main thread waits for
// nothing, an owner that never answers costs a worker 5 s, and of a longer
// text only its start is taken in; the rest of a transfer in chunks is let go
// unread (the chunks are deleted, so the owner finishes as it would).
class X11ClipboardText {
public:
    X11ClipboardText();
    // A read under way stops at its next wait.
    ~X11ClipboardText();
    X11ClipboardText(const X11ClipboardText&) = delete;
    X11ClipboardText& operator=(const X11ClipboardText&) = delete;

    // As Pasteboard::readText: `done` on the main thread, while `context` lives.
    void read(qsizetype limit, const QObject* context,
              std::function<void(std::optional<Pasteboard::Text>)> done);

private:
    // Where the answers are posted: the reader that asked may be gone by then.
    QObject answers_;
    QThreadPool worker_;
    std::atomic<bool> stopping_{false};
};
