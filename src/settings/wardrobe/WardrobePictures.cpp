/*
 * Paints previews of the seated cat, its accessories and the beds into given boxes. The cat's
 * pictures start with paintFrame, which draws the sheet's cell and reports whether there was one;
 * accessories follow only on success, so they do not float without a cat. Accessories are overlays
 * of indexed pixels that paintOverlay scales to the box. Beds take a separate path through
 * PixelArt and need no sheet.
 */
#include "settings/wardrobe/WardrobePictures.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/BedArt.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace WardrobePictures {

namespace {

constexpr SpriteFrame seated{0, 0};
constexpr double bedSquare = 2;
constexpr double bedLift = 4;

// The frame stretched to the box without smoothing; false when there is none.
bool paintFrame(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatSkin skin, CatHat hat)
{
    // A missing sheet and an empty preview both end as a null image, so one test covers them.
    const QImage frame = sheet ? sheet->preview(seated, skin, hat) : QImage();
    if (frame.isNull())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(box, frame);
    painter.restore();
    return true;
}

// Painted in list order, later ones on top; an item with no overlay for this pose is skipped.
void paintItems(QPainter& painter, const QRectF& box, std::initializer_list<std::optional<CatWearView::Overlay>> items)
{
    for (const std::optional<CatWearView::Overlay>& item : items)
        if (item)
            paintOverlay(painter, box, *item);
}

} // namespace

void paintOverlay(QPainter& painter, const QRectF& canvas, const CatWearView::Overlay& overlay)
{
    // Index 0 is not painted, so a palette needs at least two entries to show anything.
    const int colors = int(overlay.colors.size());
    if (colors < 2)
        return;
    // One sheet pixel in box units: a box 64 wide gives squares of 2.
    const double s = canvas.width() / 32;
    // One path per colour collects its squares, so each colour is filled once however many pixels
    // use it.
    std::vector<QPainterPath> paths(static_cast<std::size_t>(colors), QPainterPath());
    for (const OverlayPixel pixel : overlay.pixels) {
        if (pixel.index() < 1 || pixel.index() >= colors)
            continue;
        // Rows are counted from the canvas bottom: with squares of 2, a pixel with y = 31 has its
        // top 2 above the bottom edge. In a canvas that is not square the overlay therefore stays
        // at the bottom.
        paths[std::size_t(pixel.index())].addRect(canvas.left() + s * pixel.x(),
                                                  canvas.bottom() - s * (32 - pixel.y()), s, s);
    }
    painter.save();
    // Smoothed edges would leave faint seams between neighbouring squares when they fall on
    // fractions of a pixel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < colors; ++i)
        painter.fillPath(paths[std::size_t(i)], QColor::fromRgb(overlay.colors[std::size_t(i)]));
    painter.restore();
}

void paintCoat(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatSkin skin)
{
    paintFrame(painter, box, sheet, skin, CatHat::none);
}

void paintHat(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatHat hat, CatSkin skin)
{
    if (paintFrame(painter, box, sheet, skin, hat))
        paintItems(painter, box, {CatWearView::hatPixels(hat, seated)});
}

void paintNeck(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatNeck neck, CatSkin skin)
{
    if (paintFrame(painter, box, sheet, skin, CatHat::none))
        paintItems(painter, box, {CatWearView::neckPixels(neck, seated)});
}

void paintBed(QPainter& painter, const QRectF& box, CatBed bed)
{
    const double bottom = box.bottom() - bedLift;
    // The back goes first so that the front rows cover it where they overlap.
    PixelArt::draw(painter, backRows(bed), palette(bed), box.center().x(), bottom, bedSquare);
    PixelArt::draw(painter, frontRows(bed), palette(bed), box.center().x(), bottom, bedSquare);
}

void paintPortrait(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatSkin skin, CatHat hat,
                   CatNeck neck)
{
    const double side = std::min(box.width(), box.height());
    // The shorter side decides: a box of 100 × 64 gives a square of 64, set in 18 from the left.
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // The frame is painted by the left operand, so a dragon is already drawn when the second test
    // ends the function.
    if (!paintFrame(painter, square, sheet, skin, hat) || isDragon(skin))
        return;
    paintItems(painter, square, {CatWearView::neckPixels(neck, seated), CatWearView::hatPixels(hat, seated)});
}

} // namespace WardrobePictures
