#include "platform/linux/QtPasteboard.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtPasteboard::QtPasteboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            clipboardChanged();
    });
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        texts_ = std::make_unique<X11ClipboardText>();
    else
        DebugLog::write("clip", "не X11: чужие копирования слышны, только пока окно кота в фокусе");
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::readText(qsizetype limit, const QObject* context,
                            std::function<void(std::optional<Text>)> done)
{
    if (texts_)
        texts_->read(limit, context, std::move(done));
    else
        Pasteboard::readText(limit, context, std::move(done));
}

const QMimeData* QtPasteboard::contents() const
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

void QtPasteboard::setContents(QMimeData* data)
{
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    writing_ = false;
    written_ = data;
    ++count_;
    Q_EMIT changed();
}

void QtPasteboard::clipboardChanged()
{
    if (writing_)
        return;
    // A late notice of our own write: the clipboard still holds what we put there.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (written_ && clipboard->ownsClipboard() && clipboard->mimeData(QClipboard::Clipboard) == written_)
        return;
    ++count_;
    Q_EMIT changed();
}
