#include "platform/linux/QtPasteboard.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11ClipboardReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtPasteboard::QtPasteboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            clipboardChanged();
        // The selection's reader takes in the server's notices of it as they come.
        else if (mode == QClipboard::Selection && selectionReader_)
            selectionReader_->clipboardChanged();
    });
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        reader_ = std::make_unique<X11ClipboardReader>();
    else
        DebugLog::write("clip", "не X11: чужие копирования слышны, только пока окно кота в фокусе");
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::readTypes(const QObject* context, std::function<void(std::optional<Offer>)> done)
{
    if (!readsElsewhere())
        return Pasteboard::readTypes(context, std::move(done));
    if (givenUp())
        return done(std::nullopt);
    reader_->readTypes(
        context,
        [count = count_, done = std::move(done)](std::optional<Offer> offer) {
            if (offer)
                offer->count = count;
            done(std::move(offer));
        },
        givenUpAt(count_));
}

void QtPasteboard::readData(const Offer& offer, const QString& type, qsizetype limit, const QObject* context,
                            std::function<void(std::optional<QByteArray>)> done)
{
    if (!readsElsewhere(offer))
        return Pasteboard::readData(offer, type, limit, context, std::move(done));
    if (givenUp())
        return done(std::nullopt);
    reader_->readData(offer, type, limit, context, std::move(done), givenUpAt(count_));
}

void QtPasteboard::readText(const Offer& offer, qsizetype limit, const QObject* context,
                            std::function<void(std::optional<Text>)> done)
{
    if (!readsElsewhere(offer))
        return Pasteboard::readText(offer, limit, context, std::move(done));
    if (givenUp())
        return done(std::nullopt);
    reader_->readText(offer, limit, context, std::move(done), givenUpAt(count_));
}

void QtPasteboard::readPaste(Source source, qsizetype limit, const QObject* context, std::function<void(Paste)> done)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (source == Source::clipboard) {
        if (!readsElsewhere())
            return Pasteboard::readPaste(source, limit, context, std::move(done));
        // Unlike the history's reads, a paste asks an owner given up on
        // again: it may only have been busy (a large copy on a loaded
        // machine), and the user asked anew.
        if (!pasteReader_)
            pasteReader_ = std::make_unique<X11ClipboardReader>();
        return pasteReader_->readPaste(
            limit, context,
            [this, asked = count_, done = std::move(done)](Paste paste) {
                // The clipboard changed hands since the paste was asked: what
                // came may be the later copy's.
                if (asked != count_)
                    paste = Paste{std::nullopt, true};
                done(std::move(paste));
            },
            givenUpAt(count_));
    }
    // What the app itself selected last is Qt's own data: read at once.
    if (clipboard->ownsSelection()) {
        const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
        if (!data || !data->hasText())
            return done(Paste{});
        return done(Paste{startOf(data->text(), limit)});
    }
    if (!reader_ || !clipboard->supportsSelection())
        return done(Paste{});
    if (!selectionReader_)
        selectionReader_ = std::make_unique<X11ClipboardReader>(X11SelectionTransfer::transferMs,
                                                                QByteArrayLiteral("PRIMARY"));
    selectionReader_->readPaste(limit, context, std::move(done));
}

std::function<void(std::uint32_t owner)> QtPasteboard::givenUpAt(qint64 asked)
{
    return [this, asked](xcb_window_t owner) {
        if (asked != count_)
            return;
        givenUpAt_ = asked;
        // The other reader's wait on it, if any, ends too.
        for (X11ClipboardReader* reader : {reader_.get(), pasteReader_.get()})
            if (reader)
                reader->giveUpOn(owner);
    };
}

const QMimeData* QtPasteboard::contents() const
{
    // Only while the app itself holds the clipboard, on X11.
    if (readsElsewhere())
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

void QtPasteboard::setContents(QMimeData* data)
{
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    writing_ = false;
    written_ = data;
    count();
}

void QtPasteboard::setSelection(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        delete data;
        return;
    }
    clipboard->setMimeData(data, QClipboard::Selection);
}

void QtPasteboard::clipboardChanged()
{
    if (writing_)
        return;
    // A late notice of our own write: the clipboard still holds what we put there.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (written_ && clipboard->ownsClipboard() && clipboard->mimeData(QClipboard::Clipboard) == written_)
        return;
    count();
}

bool QtPasteboard::readsElsewhere() const
{
    // What the app put there itself is Qt's own data: read at once.
    return reader_ && !QGuiApplication::clipboard()->ownsClipboard();
}

void QtPasteboard::count()
{
    ++count_;
    // What was asked of the owner before is moot.
    for (X11ClipboardReader* reader : {reader_.get(), pasteReader_.get()})
        if (reader)
            reader->clipboardChanged();
    Q_EMIT changed();
}
