/*
 * Draws what the cat wears as overlays of sheet pixels. The static functions look up an item's
 * pixels for a frame, outfit() puts them in drawing order, and worn() applies that to the brain's
 * cat. Both look() and paintEvent() start from worn(), so an outfit without pixels gives an empty
 * look and paints nothing.
 */
#include "cat/views/CatWearView.h"

#include "cat/brain/CatBrain.h"
#include "cat/pixel/PixelArt.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayTables.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/CatBox.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// The overlay holds its own shifted pixels but only a view of the colours, so the colours must
// outlive it.
std::optional<CatWearView::Overlay> placed(std::span<const OverlayPixel> pixels, int dy,
                                           std::span<const std::uint32_t> colors)
{
    if (pixels.empty())
        return std::nullopt;
    return CatWearView::Overlay{CatSpriteSheet::shift(pixels, dy), colors};
}

// Fills each palette index's squares in one go; index 0 and indices beyond
// the colours are not drawn.
void paint(QPainter& painter, const CatWearView::Overlay& overlay, double cx, double height, double bob,
           bool facingRight)
{
    // One path per palette index, so each colour is filled once however many pixels it has. With a
    // three-colour palette only slots 1 and 2 are used.
    std::array<QPainterPath, 16> paths;
    for (const OverlayPixel pixel : overlay.pixels) {
        const auto index = std::size_t(pixel.index());
        if (index < 1 || index >= overlay.colors.size() || index >= paths.size())
            continue;
        // Facing left, the columns are mirrored: column 5 starts at cx - 22 when facing right and
        // at cx + 20 when facing left.
        paths[index].addRect(QRectF(CatBox::pixelLeft(cx, pixel.x(), facingRight),
                                    CatBox::pixelTop(height, bob, pixel.y()), CatBox::pixel, CatBox::pixel));
    }
    for (std::size_t index = 1; index < overlay.colors.size() && index < paths.size(); ++index)
        if (!paths[index].isEmpty())
            painter.fillPath(paths[index], PixelArt::color(overlay.colors[index]));
}

// Slot 0 only keeps the indices aligned, since index 0 is not drawn.
constexpr std::array<std::uint32_t, 3> scarfPalette{0, 0xE02E33, 0x8C141A};

} // namespace

CatWearView::CatWearView(CatBrain& brain, QWidget* parent)
    : CatFigureLayer(brain, parent)
{
}

std::optional<CatWearView::Overlay> CatWearView::hatPixels(CatHat hat, SpriteFrame frame)
{
    const FrameKey key = frameKey(frame);
    // Frames with the same key share one picture, and dy then moves it to fit the frame. The :: is
    // needed because QWidget has a palette() of its own.
    return placed(pixels(hat, key.key), key.dy, ::palette(hat));
}

std::optional<CatWearView::Overlay> CatWearView::neckPixels(CatNeck neck, SpriteFrame frame)
{
    const FrameKey key = frameKey(frame);
    return placed(pixels(neck, key.key), key.dy, ::palette(neck));
}

std::span<const OverlayPixel> CatWearView::scarf(SpriteFrame frame)
{
    // The scarf has its own key and, unlike the hat and neck item, gets no shift by dy.
    return ScarfTable::pixels.pixels(scarfKey(frame));
}

std::vector<CatWearView::Overlay> CatWearView::outfit(SpriteFrame frame, CatHat hat, CatNeck neck, bool scarfOn)
{
    std::vector<Overlay> worn;
    // A scarf covers what sits on the neck; glasses stay over it.
    if (!(scarfOn && onNeck(neck))) {
        if (auto item = neckPixels(neck, frame))
            worn.push_back(std::move(*item));
    }
    if (auto item = hatPixels(hat, frame))
        worn.push_back(std::move(*item));
    // Copies the pixels because an Overlay owns them; the view of scarfPalette stays valid as that
    // array is static.
    if (const auto pixels = scarf(frame); scarfOn && !pixels.empty())
        worn.push_back({{pixels.begin(), pixels.end()}, scarfPalette});
    return worn;
}

std::vector<CatWearView::Overlay> CatWearView::worn() const
{
    const CatBrain& cat = brain();
    if (isDragon(cat.skin()))
        return {};
    return outfit(cat.currentFrame(), cat.hat(), cat.neck(), cat.wear().contains(CatWear::scarf));
}

CatLayer::Look CatWearView::look() const
{
    // Every overlay pixel lies in the cat's box.
    if (worn().empty())
        return {};
    std::vector<double> values = figure();
    // figure() already covers the hat but not the neck item or scarf; without these two values,
    // changing either would not repaint the layer.
    values.push_back(double(int(brain().neck())));
    values.push_back(brain().wear().contains(CatWear::scarf) ? 1 : 0);
    return {box(), std::move(values)};
}

void CatWearView::paintEvent(QPaintEvent* event)
{
    if (!reaches(*event))
        return;
    const double cx = centreX();
    const bool facingRight = brain().facingRight();
    QPainter painter(this);
    for (const Overlay& overlay : worn())
        paint(painter, overlay, cx, height(), bob(), facingRight);
}
