#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class X11ClipboardReader;

// The X11 clipboard (the CLIPBOARD selection; PRIMARY only for a middle
// click's paste) through QClipboard. Qt hears other programs' copies through XFixes while the app
// is in the background; off X11 it hears them only while a window of the
// app has the focus. What another program copied is read by
// X11ClipboardReader on X11 (off the main thread, with a time limit, only as
// far as wanted), elsewhere through Qt. On X11 `contents()` is the app's own
// copy or nothing: Qt's data of another program's copy reads on the main
// thread at every look, and waits there for an owner that may never answer.
// A field's paste has a reader of its own, so it never waits behind the
// history's read; an owner either reader gave up on is asked nothing more
// by the history until the clipboard changes hands, and by a paste only
// when it is asked after that.
class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard();
    ~QtPasteboard() override;

    const QMimeData* contents() const override;
    void setContents(QMimeData* data) override;
    void setSelection(QMimeData* data) override;
    qint64 changeCount() const override { return count_; }
    void readTypes(const QObject* context, std::function<void(std::optional<Offer>)> done) override;
    void readData(const Offer& offer, const QString& type, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<QByteArray>)> done) override;
    void readText(const Offer& offer, qsizetype limit, const QObject* context,
                  std::function<void(std::optional<Text>)> done) override;
    void readPaste(Source source, qsizetype limit, const QObject* context, std::function<void(Paste)> done) override;

private:
    void clipboardChanged();
    void count();
    bool readsElsewhere() const;
    // Told that the owner of the clipboard as it was at change count `asked`
    // (its X window) was given up on: while the count stays, the history's
    // reads ask it nothing more.
    std::function<void(std::uint32_t owner)> givenUpAt(qint64 asked);
    bool givenUp() const { return givenUpAt_ == count_; }
    // Whether a read given `offer` goes to the reader: never when the copy
    // changed since (the offer may have come from Qt, and the reader would
    // read another program's copy); the reader tells its own owners apart.
    bool readsElsewhere(const Offer& offer) const { return offer.count == count_ && readsElsewhere(); }

    qint64 count_ = 0;
    qint64 givenUpAt_ = -1;
    bool writing_ = false;
    // What the last write through here put on the clipboard, while Qt keeps it.
    QPointer<QMimeData> written_;
    std::unique_ptr<X11ClipboardReader> reader_;
    // The fields' pastes', made at the first paste.
    std::unique_ptr<X11ClipboardReader> pasteReader_;
    // PRIMARY's, made at the first middle click: until then the app never
    // asks another program for its selection.
    std::unique_ptr<X11ClipboardReader> selectionReader_;
};
