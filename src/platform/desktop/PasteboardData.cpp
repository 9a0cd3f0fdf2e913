#include "platform/desktop/PasteboardData.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QStringList>

QMimeData* PasteboardData::files(const QList<QUrl>& files, const std::optional<QString>& text)
{
    auto* data = new QMimeData;
    if (!files.isEmpty()) {
        data->setUrls(files);
        QByteArray gnome("copy");
        QStringList paths;
        for (const QUrl& url : files) {
            gnome += '\n' + url.toEncoded();
            paths.append(url.toLocalFile());
        }
        data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        if (!text)
            data->setText(paths.join(QLatin1Char('\n')));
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

QList<QUrl> PasteboardData::urlsOf(const QByteArray& uriList)
{
    QList<QUrl> urls;
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray address = line.trimmed();
        if (!address.isEmpty() && !address.startsWith('#'))
            urls.append(QUrl::fromEncoded(address));
    }
    return urls;
}
