/*
 * Sends a picture to HeifCodec when its first bytes say HEIF, and to Qt's readers otherwise; on
 * the way out the requested format decides. JPEG passes through flattened first, since it cannot
 * hold alpha. Failures come back as a null image, an invalid size or empty bytes, so callers test
 * the result.
 */
#include "shelf/jobs/ImageCodec.h"

#include "platform/desktop/Thumbnail.h"
#include "shelf/jobs/HeifCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double metresPerInch = 0.0254;

// A negative quality or compression leaves the writer's default in place. Bytes already written
// are dropped when the writer fails, so a partial file is not returned.
QByteArray written(const QImage& image, const char* format, int quality = -1, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    // Smaller files for the same pixels.
    writer.setOptimizedWrite(true);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

QSize ImageCodec::storedSize(const QString& path)
{
    if (HeifCodec::isHeif(path))
        return HeifCodec::size(path);
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // A format that tells no size before decoding.
    return reader.read().size();
}

QImage ImageCodec::loadOriented(const QString& path)
{
    if (HeifCodec::isHeif(path))
        return HeifCodec::read(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage ImageCodec::loadFitted(const QString& path, int longest)
{
    // A HEIF picture is decoded whole and then scaled, so the allocation limit applies to its full
    // size even when `longest` is small.
    if (HeifCodec::isHeif(path)) {
        const QImage image = HeifCodec::read(path);
        if (image.isNull() || std::max(image.width(), image.height()) <= longest)
            return image;
        return image.scaled(Thumbnail::fittedSize(image.size(), longest), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(path);
    return Thumbnail::read(reader, longest);
}

QImage ImageCodec::flattened(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage starts with a default resolution, so the source's is carried over.
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QByteArray ImageCodec::jpegData(const QImage& image, double quality, std::optional<int> dpi)
{
    QImage flat = flattened(image);
    if (dpi) {
        // JPEG resolution is set here per metre: 300 dpi is 300 / 0.0254 = 11811.02, stored as
        // 11811.
        const int dotsPerMetre = int(std::lround(*dpi / metresPerInch));
        flat.setDotsPerMeterX(dotsPerMetre);
        flat.setDotsPerMeterY(dotsPerMetre);
    }
    // Rounded rather than cut off, because 0.29 * 100 comes out just below 29 in floating point
    // and would become 28.
    return written(flat, "jpeg", int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
}

QByteArray ImageCodec::encode(const QImage& image, ImageFormat format)
{
    switch (format) {
    case ImageFormat::png: return written(image, "png");
    case ImageFormat::jpeg: return jpegData(image, 0.85);
    case ImageFormat::heic: return HeifCodec::encode(image, 85);
    case ImageFormat::tiff: return written(image, "tiff", -1, 1);
    }
    return {};
}
