// What the clipboard holds, as history content, and back.

#include "tabs/clipboard/ClipboardHistory.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/desktop/Thumbnail.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>

// Converts between what the clipboard carries and what the history keeps: texts are cut to a byte
// limit, copied addresses are narrowed to local files, picture bytes become thumbnails, and an
// entry's kind turns back into mime data. Each function works from its arguments alone and touches
// no member state. That is what lets makeThumbs call thumb on the worker thread.
const QStringList& ClipboardHistory::secret()
{
    return PasteboardData::secretTypes();
}

std::optional<QList<QUrl>> ClipboardHistory::localFiles(QList<QUrl> urls)
{
    urls.removeIf([](const QUrl& url) { return !url.isLocalFile() || url.toLocalFile().isEmpty(); });
    if (urls.isEmpty())
        return std::nullopt;
    return urls;
}

ClipText ClipboardHistory::kept(QString text, qsizetype limit)
{
    Pasteboard::Text start = Pasteboard::startOf(std::move(text), limit);
    return {std::move(start.text), start.cut};
}

QMimeData* ClipboardHistory::dataOf(const Entry::Kind& kind)
{
    if (const auto* text = std::get_if<ClipText>(&kind))
        return PasteboardData::text(text->text);
    if (const auto* image = std::get_if<ClipImage>(&kind))
        return PasteboardData::png(image->png);
    // The last kind left is files; a new kind without its own branch above would make std::get
    // throw here.
    return PasteboardData::files(std::get<QList<QUrl>>(kind));
}

std::optional<QImage> ClipboardHistory::thumb(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = Thumbnail::read(reader, thumbPixels);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(2);
    return image;
}
