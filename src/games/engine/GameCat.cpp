#include "games/engine/GameCat.h"

#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayPainter.h"
#include "cat/sprites/Wardrobe.h"

#include <QPainter>

#include <span>

QImage GameCat::image(SpriteFrame frame, CatSkin skin, CatHat hat, CatNeck neck)
{
    const Key key{frame, skin, hat, neck};
    if (const auto it = cache_.constFind(key); it != cache_.cend())
        return *it;
    const QImage base = sheetFrame ? sheetFrame(frame, skin, hat) : QImage();
    if (base.isNull())
        return {};

    const FrameKey place = frameKey(frame);
    const std::span<const OverlayPixel> neckPixels = pixels(neck, place.key);
    const std::span<const OverlayPixel> hatPixels = pixels(hat, place.key);
    if (neckPixels.empty() && hatPixels.empty()) {
        // In the overlay's own format: Qt scales such a sprite with a plain
        // loop, while a sheet's byte order goes span by span through its
        // thread pool on every frame.
        const QImage plain = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cache_.insert(key, plain);
        return plain;
    }
    QImage dressed(base.size(), QImage::Format_ARGB32_Premultiplied);
    if (dressed.isNull())
        return base;
    dressed.fill(Qt::transparent);
    {
        QPainter painter(&dressed);
        painter.drawImage(0, 0, base);
    }
    OverlayPainter::paint(dressed, neckPixels, palette(neck), place.dy);
    OverlayPainter::paint(dressed, hatPixels, palette(hat), place.dy);
    cache_.insert(key, dressed);
    return dressed;
}
