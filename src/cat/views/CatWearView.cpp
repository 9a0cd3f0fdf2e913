#include "cat/views/CatWearView.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayTables.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/CatBox.h"
#include "cat/views/PixelArt.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

std::optional<CatWearView::Overlay> placed(std::span<const OverlayPixel> pixels, int dy,
                                           std::span<const std::uint32_t> colors)
{
    if (pixels.empty())
        return std::nullopt;
    return CatWearView::Overlay{CatSpriteSheet::shift(pixels, dy), colors};
}

// Fills each palette index's squares in one go; index 0 and indices beyond
// the colours are not drawn.
void paint(QPainter& painter, std::span<const OverlayPixel> pixels, std::span<const QColor> colors, double cx,
           double height, double bob, bool facingRight)
{
    std::array<QPainterPath, 16> paths;
    for (const OverlayPixel pixel : pixels) {
        const auto index = std::size_t(pixel.index());
        if (index < 1 || index >= colors.size() || index >= paths.size())
            continue;
        paths[index].addRect(QRectF(CatBox::pixelLeft(cx, pixel.x(), facingRight),
                                    CatBox::pixelTop(height, bob, pixel.y()), CatBox::pixel, CatBox::pixel));
    }
    for (std::size_t index = 1; index < colors.size() && index < paths.size(); ++index)
        if (!paths[index].isEmpty())
            painter.fillPath(paths[index], colors[index]);
}

void paint(QPainter& painter, const std::optional<CatWearView::Overlay>& overlay, double cx, double height,
           double bob, bool facingRight)
{
    if (!overlay)
        return;
    std::vector<QColor> colors;
    colors.reserve(overlay->colors.size());
    for (const std::uint32_t rgb : overlay->colors)
        colors.push_back(PixelArt::color(rgb));
    paint(painter, overlay->pixels, colors, cx, height, bob, facingRight);
}

const std::array<QColor, 3> scarfColors{QColor(), QColor::fromRgbF(0.88f, 0.18f, 0.20f),
                                        QColor::fromRgbF(0.55f, 0.08f, 0.10f)};

} // namespace

CatWearView::CatWearView(CatBrain& brain, QWidget* parent)
    : CatFigureLayer(brain, parent)
{
}

std::optional<CatWearView::Overlay> CatWearView::hatPixels(CatHat hat, SpriteFrame frame)
{
    const FrameKey key = frameKey(frame);
    return placed(pixels(hat, key.key), key.dy, ::palette(hat));
}

std::optional<CatWearView::Overlay> CatWearView::neckPixels(CatNeck neck, SpriteFrame frame)
{
    const FrameKey key = frameKey(frame);
    return placed(pixels(neck, key.key), key.dy, ::palette(neck));
}

std::span<const OverlayPixel> CatWearView::scarf(SpriteFrame frame)
{
    return ScarfTable::pixels.pixels(scarfKey(frame));
}

void CatWearView::paintEvent(QPaintEvent*)
{
    const CatBrain& cat = brain();
    const bool scarfOn = cat.wear().contains(CatWear::scarf);
    if (isDragon(cat.skin()) || (!scarfOn && cat.hat() == CatHat::none && cat.neck() == CatNeck::none))
        return;
    const SpriteFrame frame = cat.currentFrame();
    const double cx = centreX();
    const bool right = cat.facingRight();
    QPainter painter(this);
    // A scarf covers what sits on the neck; glasses stay over it.
    if (!(scarfOn && onNeck(cat.neck())))
        paint(painter, neckPixels(cat.neck(), frame), cx, height(), bob(), right);
    paint(painter, hatPixels(cat.hat(), frame), cx, height(), bob(), right);
    if (scarfOn)
        paint(painter, scarf(frame), scarfColors, cx, height(), bob(), right);
}
