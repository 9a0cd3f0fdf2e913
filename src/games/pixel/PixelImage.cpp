#include "games/pixel/PixelImage.h"

QImage PixelImage::make(const QStringList& rows, const PixelPalette& palette)
{
    const PixelSprite sprite(rows, palette);
    if (sprite.w == 0 || sprite.h == 0)
        return {};
    // Every pixel is either opaque or zero, so the words are already premultiplied.
    QImage image(reinterpret_cast<const uchar*>(sprite.data.data()), sprite.w, sprite.h, sprite.w * 4,
                 QImage::Format_RGBA8888_Premultiplied);
    // The painter's own format, made once, so drawing at 60 Hz converts nothing.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
