#include "platform/desktop/Thumbnail.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

QSize fitted(QSize size, int pixels)
{
    if (size.width() <= pixels && size.height() <= pixels)
        return size;
    return Thumbnail::fittedSize(size, pixels);
}

} // namespace

QSize Thumbnail::fittedSize(QSize size, int longest)
{
    if (size.isEmpty() || longest < 1)
        return size;
    const bool wide = size.width() >= size.height();
    const double ratio = double(wide ? size.height() : size.width()) / double(wide ? size.width() : size.height());
    const int shortSide = std::max(1, int(std::lround(longest * ratio)));
    return wide ? QSize(longest, shortSide) : QSize(shortSide, longest);
}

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
    return image.scaled(fitted(image.size(), pixels), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
