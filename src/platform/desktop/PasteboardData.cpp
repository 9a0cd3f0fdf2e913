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

std::optional<PasteboardData::Picture> PasteboardData::picture(const QMimeData& data)
{
    const QString pngType = QStringLiteral("image/png");
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types{pngType};
    for (const QString& type : data.formats())
        if (type != pngType && readable.contains(type.toLatin1()))
            types.append(type);
    for (const QString& type : types)
        if (data.hasFormat(type))
            if (QByteArray bytes = data.data(type); !bytes.isEmpty())
                return Picture{std::move(bytes), {}};
    if (!data.hasImage())
        return std::nullopt;
    QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return std::nullopt;
    return Picture{{}, std::move(image)};
}

std::optional<QByteArray> PasteboardData::Picture::png() const
{
    QImage image = decoded;
    if (image.isNull()) {
        QBuffer buffer;
        buffer.setData(encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Only the signature is looked at: PNG bytes go on as they are.
        if (reader.format() == "png")
            return encoded;
        image = reader.read();
        if (image.isNull())
            return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return std::nullopt;
    return png;
}
