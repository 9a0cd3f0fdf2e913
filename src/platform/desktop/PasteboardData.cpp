#include "platform/desktop/PasteboardData.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QStringList>
#include <QUtf8StringView>

#include <algorithm>

QMimeData* PasteboardData::files(const QList<QUrl>& files, const std::optional<QString>& text)
{
    auto* data = new QMimeData;
    if (!files.isEmpty()) {
        data->setUrls(files);
        QByteArray gnome("copy");
        for (const QUrl& url : files)
            gnome += '\n' + url.toEncoded();
        data->setData(copiedFiles, gnome);
        if (!text)
            data->setText(textOf(files));
    }
    if (text)
        data->setText(*text);
    return data;
}

QMimeData* PasteboardData::text(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* PasteboardData::png(const QByteArray& png)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

std::optional<QString> PasteboardData::pictureType(const QStringList& types)
{
    const QString pngType = QStringLiteral("image/png");
    if (types.contains(pngType))
        return pngType;
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : types)
        if (readable.contains(type.toLatin1()))
            return type;
    if (types.contains(decodedPicture))
        return decodedPicture;
    return std::nullopt;
}

std::optional<PasteboardData::Picture> PasteboardData::picture(const QMimeData& data)
{
    const std::optional<QString> type = pictureType(data.formats());
    if (!type)
        return std::nullopt;
    if (*type != decodedPicture) {
        QByteArray bytes = data.data(*type);
        if (bytes.isEmpty())
            return std::nullopt;
        return Picture{std::move(bytes), {}};
    }
    QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return std::nullopt;
    return Picture{{}, std::move(image)};
}

std::optional<QByteArray> PasteboardData::Picture::png() const
{
    if (!decoded.isNull())
        return encodedPng(decoded);
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the signature is looked at: PNG bytes go on as they are.
    if (reader.format() == "png")
        return encoded;
    return encodedPng(reader.read());
}

std::optional<QByteArray> PasteboardData::encodedPng(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return std::nullopt;
    return png;
}

void PasteboardData::uriLinesFromEnd(QByteArrayView list, const std::function<bool(QByteArrayView line)>& line)
{
    // A list some programs end with a NUL, as Qt's own reading allows.
    if (list.endsWith('\0'))
        list.chop(1);
    while (!list.isEmpty()) {
        const qsizetype start = list.lastIndexOf('\n') + 1;
        const QByteArrayView address = list.sliced(start).trimmed();
        if (!address.isEmpty() && !address.startsWith('#') && !line(address))
            return;
        list.truncate(std::max<qsizetype>(start - 1, 0));
    }
}

QList<QUrl> PasteboardData::urlsOf(const QByteArray& list)
{
    QList<QUrl> urls;
    uriLinesFromEnd(list, [&](QByteArrayView line) {
        urls.append(QUrl::fromEncoded(line.toByteArray()));
        return true;
    });
    std::reverse(urls.begin(), urls.end());
    return urls;
}

QString PasteboardData::textOf(const QList<QUrl>& urls)
{
    QStringList lines;
    lines.reserve(urls.size());
    for (const QUrl& url : urls)
        lines.append(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    return lines.join(u'\n');
}

PasteboardData::Address PasteboardData::addressOf(QByteArrayView line)
{
    // A local file's address as file managers write it is decoded here:
    // QUrl's parse of each, and its copies, took most of a second of 100,000
    // files dropped onto a note. What QUrl reads otherwise (a host, a query
    // or a fragment, a path that is no UTF-8 once decoded, a control
    // character) is left to it.
    static constexpr QByteArrayView local("file:///");
    if (line.startsWith(local) && !line.contains('?') && !line.contains('#')) {
        const QByteArray path = QByteArray::fromPercentEncoding(line.sliced(local.size() - 1).toByteArray());
        if (QUtf8StringView(path).isValidUtf8() &&
            std::none_of(path.cbegin(), path.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7F; }))
            return {QString::fromUtf8(path), true};
    }
    const QUrl url = QUrl::fromEncoded(line.toByteArray());
    if (url.isLocalFile())
        return {url.toLocalFile(), true};
    return {url.toString(QUrl::FullyEncoded), false};
}

QString PasteboardData::textOfList(QByteArrayView list)
{
    QStringList lines;
    uriLinesFromEnd(list, [&](QByteArrayView line) {
        lines.append(addressOf(line).text);
        return true;
    });
    std::reverse(lines.begin(), lines.end());
    return lines.join(u'\n');
}

QList<QUrl> PasteboardData::copiedFilesOf(const QByteArray& list)
{
    const qsizetype end = list.indexOf('\n');
    const QByteArray action = list.left(end).trimmed();
    if (end < 0 || (action != "copy" && action != "cut"))
        return {};
    return urlsOf(list.mid(end + 1));
}

const QStringList& PasteboardData::secretTypes()
{
    static const QStringList types{
        QStringLiteral("org.nspasteboard.ConcealedType"),
        QStringLiteral("org.nspasteboard.TransientType"),
        QStringLiteral("org.nspasteboard.AutoGeneratedType"),
        QStringLiteral("x-kde-passwordManagerHint"),
    };
    return types;
}

const QStringList& PasteboardData::knownTypes()
{
    static const QStringList types = [] {
        QStringList known{uriList, copiedFiles, QStringLiteral("text/plain"), html};
        for (const QByteArray& picture : QImageReader::supportedMimeTypes())
            known.append(QString::fromLatin1(picture));
        return known + secretTypes();
    }();
    return types;
}
