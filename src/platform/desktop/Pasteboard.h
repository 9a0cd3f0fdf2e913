#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;

// The desktop's clipboard: what the user copied last, and a place to put
// what the app copies.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A text as read: whole, or only its start when it was longer than asked for.
    struct Text {
        QString text;
        bool cut = false;
    };
    // `text` whole when it fits in `limit` bytes of UTF-8, else its start, cut
    // between characters (never inside a pair of UTF-16 units).
    static Text startOf(QString text, qsizetype limit);

    // What the clipboard holds now; null when it holds nothing. Valid until
    // the clipboard next changes.
    virtual const QMimeData* contents() const = 0;
    // Replaces what the clipboard holds; takes ownership of `data`.
    virtual void setContents(QMimeData* data) = 0;
    // Counts the clipboard's changes since the app started: every copy in
    // another program and every write of the app's own. A write through
    // setContents counts exactly once, before it returns, however many
    // notices of it follow; so a reader that notes the count after its own
    // write never mistakes that write for someone else's copy.
    virtual qint64 changeCount() const = 0;
    // The text the clipboard holds now, a long one only as far as `limit`
    // bytes of UTF-8: `done` gets it on the main thread, while `context`
    // lives, or nothing when the clipboard holds no text. Here it is read
    // through `contents()` and answered at once; a clipboard whose texts take
    // long to read reads them elsewhere and answers later.
    virtual void readText(qsizetype limit, const QObject* context,
                          std::function<void(std::optional<Text>)> done);

Q_SIGNALS:
    // The change count has grown; a reader need look no more often than this.
    void changed();
};
