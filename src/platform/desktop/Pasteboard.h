#pragma once

class QMimeData;

// The desktop's clipboard: what the user copied last, and a place to put
// what the app copies.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // What the clipboard holds now; null when it holds nothing. Valid until
    // the clipboard next changes.
    virtual const QMimeData* contents() const = 0;
    // Replaces what the clipboard holds; takes ownership of `data`.
    virtual void setContents(QMimeData* data) = 0;
};
