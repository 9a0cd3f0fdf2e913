#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // the clipboard next changes. Read at once: for what the app put there
    // itself, or off X11; another program's copy is read through the three
    // reads below, which never keep the main thread waiting for its owner.
    virtual const QMimeData* contents() const = 0;
    // Replaces what the clipboard holds; takes ownership of `data`.
    virtual void setContents(QMimeData* data) = 0;
    // Puts `data` in the selection (X11's PRIMARY) too, for a program that
    // pastes only the selection; takes ownership. Where there is no selection
    // it is dropped. The change count is the clipboard's alone.
    virtual void setSelection(QMimeData* data);
    // Counts the clipboard's changes since the app started: every copy in
    // another program and every write of the app's own. A write through
    // setContents counts exactly once, before it returns, however many
    // notices of it follow; so a reader that notes the count after its own
    // write never mistakes that write for someone else's copy.
    virtual qint64 changeCount() const = 0;

    // What a read of the types found: the types offered (MIME names, and the
    // owner's own names beside them), and which copy offered them. A read of
    // the content given the offer answers only from that copy: a password
    // manager's copy that took the clipboard a moment after a plain one, its
    // types unseen, is never read as the plain one's content.
    struct Offer {
        QStringList types;
        // The change count when the types were asked for, and the owner as
        // the reader that asked tells owners apart (unused where the count does).
        qint64 count = -1;
        quint64 owner = 0;
    };

    // The reads of what the clipboard holds: each answer goes to `done` on
    // the main thread, while `context` lives. Here they are read through
    // `contents()` and answered at once; a clipboard whose owner may answer
    // late or never reads elsewhere and answers later: one read at a time,
    // each given up with nothing when its owner does not answer in time or
    // loses the clipboard before it answered.
    //
    // The types offered; nothing when there is no owner or it did not answer.
    virtual void readTypes(const QObject* context, std::function<void(std::optional<Offer>)> done);
    // The content in one type; nothing when it is not offered, not given,
    // longer than `limit` bytes, or the copy is no longer the offer's.
    virtual void readData(const Offer& offer, const QString& type, qsizetype limit, const QObject* context,
                          std::function<void(std::optional<QByteArray>)> done);
    // The text, a long one only as far as `limit` bytes of UTF-8; nothing
    // when the copy holds no text or is no longer the offer's.
    virtual void readText(const Offer& offer, qsizetype limit, const QObject* context,
                          std::function<void(std::optional<Text>)> done);

    // Where a text field's paste takes its text from: the clipboard, or the
    // selection (X11's PRIMARY: what was selected last, anywhere), which a
    // middle click pastes.
    enum class Source { clipboard, selection };
    // What a paste read: the text, else nothing, and then whether an owner
    // was there and gave no answer (rather than held no text): none in time,
    // none before the clipboard changed hands, or it was given up on while
    // the paste waited its turn.
    struct Paste {
        std::optional<Text> text;
        bool unanswered = false;
    };
    // The text a paste takes from `source`, a long one only as far as `limit`
    // bytes of UTF-8, of the copy that was there when it was asked; answered
    // as the reads above are. Here the clipboard is read through them (its
    // types, then its text when it offers one) and the selection holds nothing.
    virtual void readPaste(Source source, qsizetype limit, const QObject* context,
                           std::function<void(Paste)> done);

Q_SIGNALS:
    // The change count has grown; a reader need look no more often than this.
    void changed();
};
