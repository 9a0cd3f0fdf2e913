#pragma once

#include <QObject>

class QMimeData;

// The desktop's clipboard: what the user copied last, and a place to put
// what the app copies.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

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

Q_SIGNALS:
    // The change count has grown; a reader need look no more often than this.
    void changed();
};
