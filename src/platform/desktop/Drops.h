#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QByteArray>
#include <QStringList>

#include <Qt>

#include <functional>
#include <optional>

class QObject;

// Drops from other programs onto the app's windows. Qt reads a drop's data on
// the main thread as it hands the drop over, and waits there for the program
// it came from: one that stopped answering held the app 5 s for each type
// asked. Here a drop is heard before Qt takes it, its data is read elsewhere,
// and the program is told how the drop ended once the data is in. What the
// app drags itself never comes through here: Qt holds that data.
class Drops {
public:
    // One drop under way, as the desktop tells drops apart.
    struct Drop {
        quint64 id = 0;
    };
    // What a drop's program gave: its URI list and its text, each when it
    // was asked for and given; `unanswered` when the program let a read time
    // out (rather than refused it or went away), `slow` when it was still
    // sending, too slowly, as the read's time ran out.
    struct Contents {
        std::optional<QByteArray> uriList;
        std::optional<Pasteboard::Text> text;
        bool unanswered = false;
        bool slow = false;
    };

    Drops() = default;
    virtual ~Drops() = default;
    Drops(const Drops&) = delete;
    Drops& operator=(const Drops&) = delete;

    // On the main thread as another program's drop arrives, before Qt gets
    // it. True takes the drop (Qt then hears that the drag left, and reads
    // nothing), after which it must be finished; false leaves it to Qt.
    std::function<bool(const Drop&)> onDrop;

    // Reads what was dropped in these of its types (MIME names; only the URI
    // list and the text are read), each as far as `limit` bytes, a longer
    // URI list up to its last whole line; `done` gets it on the main thread
    // while `context` lives.
    virtual void read(const Drop& drop, const QStringList& types, qsizetype limit, const QObject* context,
                      std::function<void(Contents)> done) = 0;
    // Tells the drop's program how it ended: taken with this action, or
    // refused (Qt::IgnoreAction).
    virtual void finish(const Drop& drop, Qt::DropAction action) = 0;
};
