#include "platform/desktop/Thumbnail.h"

#include <QImageReader>

namespace {

QSize fitted(QSize size, int pixels)
{
    if (size.width() <= pixels && size.height() <= pixels)
        return size;
    return size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo({1, 1});
}

} // namespace

QImage Thumbnail::read(QImageReader& reader, int pixels)
{
    reader.setAutoTransform(true);
    // The size as stored, before the picture is turned: the reader scales first.
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(fitted(size, pixels));
    const QImage image = reader.read();
    if (image.isNull() || size.isValid())
        return image;
    // A format that tells no size before reading.
    return image.scaled(fitted(image.size(), pixels), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
