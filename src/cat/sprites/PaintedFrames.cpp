#include "cat/sprites/PaintedFrames.h"

#include "cat/sprites/CoatPalette.h"
#include "cat/sprites/IndexedSheet.h"
#include "cat/sprites/SheetGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace Row {
constexpr int hang = 51, fly = 52, hangSwipe = 53, broom = 54, glide = 55, cover = 56;
}

constexpr std::uint32_t outline = SheetColor::outline;

// An arm reaching out of the body, ending in a paw.
struct Arm {
    int row;
    int col;
    std::array<QPoint, 4> pixels;
    int count;
    QPoint paw;
};

constexpr Arm arms[] = {
    {Row::fly, 0, {QPoint(24, 25), QPoint(25, 24), QPoint(26, 23), QPoint(27, 22)}, 4, flyHand[0]},
    {Row::fly, 1, {QPoint(24, 14), QPoint(25, 13), QPoint(26, 12), QPoint(27, 11)}, 4, flyHand[1]},
    {Row::hangSwipe, 0, {QPoint(23, 5), QPoint(24, 4)}, 2, QPoint(25, 3)},
    {Row::hangSwipe, 1, {QPoint(23, 6), QPoint(24, 7), QPoint(25, 8), QPoint(26, 9)}, 4, QPoint(27, 10)},
    {Row::hangSwipe, 2, {QPoint(23, 7), QPoint(24, 7)}, 2, QPoint(25, 7)},
};

// The tops of the two paws held over the face, per cover column; a top below
// row 27 shows no paw.
struct CoverPaws {
    int leftTop;
    int rightTop;
};
constexpr CoverPaws coverPaws[] = {{27, 27}, {25, 25}, {23, 23}, {26, 23}};

constexpr std::uint32_t stick = 0x8C5A2C, stickKnot = 0x6A4220;
constexpr std::uint32_t brush = 0xE0B048, brushShade = 0xC8962E, binding = 0x5A3A1C;
constexpr std::uint32_t wing = 0x3A3E5C, wingStripe = 0x2A2C44, wingEdge = 0xC8CCE0;

// Outlines a shape: every grid pixel of the cell around or under its pixels
// that is not fully opaque (and not skipped) becomes `color`.
template <class Points, class Skip>
void ring(SheetCanvas& sheet, int row, int col, const Points& points, std::uint32_t color, Skip skip)
{
    for (QPoint p : points) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (!sheet.isOpaque(row, col, x, y) && !skip(x, y))
                    sheet.put(row, col, x, y, color);
            }
        }
    }
}

void ring(SheetCanvas& sheet, int row, int col, const std::vector<QPoint>& points, std::uint32_t color)
{
    ring(sheet, row, col, points, color, [](int, int) { return false; });
}

void paintArm(SheetCanvas& sheet, const Arm& arm, CatSkin skin)
{
    std::vector<QPoint> shape(arm.pixels.begin(), arm.pixels.begin() + arm.count);
    shape.push_back(arm.paw);
    ring(sheet, arm.row, arm.col, shape, outline);
    for (int i = 0; i < arm.count; ++i)
        sheet.put(arm.row, arm.col, arm.pixels[i].x(), arm.pixels[i].y(), coatColor(skin, SheetColor::coat));
    sheet.put(arm.row, arm.col, arm.paw.x(), arm.paw.y(), coatColor(skin, SheetColor::belly));
}

std::vector<QPoint> stickPixels()
{
    std::vector<QPoint> pixels;
    for (int x = 6; x <= 30; ++x)
        pixels.push_back({x, 29});
    return pixels;
}

// Column by column from the left, each taller by a row at both ends every
// three columns towards the tip, which is ragged.
std::vector<QPoint> brushPixels()
{
    std::vector<QPoint> pixels;
    for (int x = 0; x < 8; ++x) {
        const int h = (8 - x) / 3;
        for (int y = 28 - h; y <= std::min(30 + h, 30); ++y) {
            if (x > 0 || y % 2 == 1)
                pixels.push_back({x, y});
        }
    }
    return pixels;
}

void paintBroom(SheetCanvas& sheet, int col)
{
    const std::vector<QPoint> sticks = stickPixels();
    const std::vector<QPoint> brushes = brushPixels();
    std::vector<QPoint> broom = sticks;
    broom.insert(broom.end(), brushes.begin(), brushes.end());
    ring(sheet, Row::broom, col, broom, outline);
    for (QPoint p : sticks)
        sheet.put(Row::broom, col, p.x(), p.y(), p.x() % 5 == 0 ? stickKnot : stick);
    for (QPoint p : brushes)
        sheet.put(Row::broom, col, p.x(), p.y(), p.y() % 2 == 1 ? brushShade : brush);
    for (int y = 27; y <= 31; ++y)
        sheet.put(Row::broom, col, 8, y, binding);
}

// The wing spreads from a point at the back (x = 2) to the shoulder (x = 16);
// the second glide frame holds it a row lower at the tip.
std::vector<QPoint> wingPixels(int frame)
{
    std::vector<QPoint> pixels;
    for (int k = 2; k <= 16; ++k) {
        const double t = (16 - k) / 14.0;
        const int top = int(std::lround(23 - t * (6 - frame)));
        const int bottom = int(std::lround(27 - t * (4 - frame)));
        for (int y = top; y <= bottom; ++y)
            pixels.push_back({k, y});
    }
    return pixels;
}

// The wing lies behind the cat: only where the cat leaves the cell clear.
void paintWing(SheetCanvas& sheet, int col, std::uint32_t edge)
{
    const std::vector<QPoint> pixels = wingPixels(col);
    std::vector<QPoint> visible;
    std::copy_if(pixels.begin(), pixels.end(), std::back_inserter(visible),
                 [&](QPoint p) { return !sheet.isOpaque(Row::glide, col, p.x(), p.y()); });
    ring(sheet, Row::glide, col, visible, edge,
         [&](int x, int y) { return std::find(pixels.begin(), pixels.end(), QPoint(x, y)) != pixels.end(); });
    for (QPoint p : visible) {
        const std::uint32_t color = p.x() <= 3 ? wingEdge : (p.x() + p.y()) % 7 == 0 ? wingStripe : wing;
        sheet.put(Row::glide, col, p.x(), p.y(), color);
    }
}

// Two paws raised over the face from row 27 up to their tops: a pale pad on
// top, the inner edges shaded.
void paintCoverPaws(SheetCanvas& sheet, int col, CoverPaws paws, CatSkin skin)
{
    const std::uint32_t coat = coatColor(skin, SheetColor::coat);
    const std::uint32_t belly = coatColor(skin, SheetColor::belly);
    const std::uint32_t shade = coatColor(skin, SheetColor::shade);
    const struct {
        int top;
        std::array<std::uint32_t, 3> colors; // below the pad, x = left to left + 2
        int left;
    } sides[] = {{paws.leftTop, {coat, coat, shade}, 16}, {paws.rightTop, {shade, coat, coat}, 20}};
    for (const auto& side : sides) {
        for (int y = side.top; y <= 27; ++y) {
            for (int i = 0; i < 3; ++i)
                sheet.put(Row::cover, col, side.left + i, y, y == side.top ? belly : side.colors[i]);
        }
    }
}

} // namespace

QImage extend(const QImage& sheet, CatSkin skin)
{
    const QImage drawn = IndexedSheet::unpacked(sheet);
    const int cell = drawn.width() / 8;
    if (drawn.isNull() || cell == 0)
        return {};
    // A short sheet still gets its made rows where they belong.
    const int height = std::max(drawn.height() + madeRowCount * cell, (firstMadeRow + madeRowCount) * cell);
    QImage image(drawn.width(), height, SheetGrid::format);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    for (int y = 0; y < drawn.height(); ++y)
        std::memcpy(image.scanLine(y), drawn.constScanLine(y), std::size_t(drawn.width()) * 4);

    SheetCanvas canvas(image);
    for (int col = 0; col < 8; ++col)
        canvas.copyCell(0, col, Row::hang, col, true);
    canvas.copyCell(19, 1, Row::fly, 0);
    canvas.copyCell(19, 3, Row::fly, 1);
    for (int col = 0; col < 3; ++col)
        canvas.copyCell(0, 0, Row::hangSwipe, col, true);
    for (const Arm& arm : arms)
        paintArm(canvas, arm, skin);
    for (int col = 0; col < 8; ++col) {
        canvas.copyCell(0, col, Row::broom, col, false, 3 * canvas.scale());
        paintBroom(canvas, col);
    }
    // The guardian's pale outline keeps its dark wing apart from its dark fur.
    const std::uint32_t wingOutline = coatColor(skin, SheetColor::outline);
    for (int col = 0; col < 2; ++col) {
        canvas.copyCell(7, col, Row::glide, col);
        paintWing(canvas, col, wingOutline);
    }
    for (int col = 0; col < 4; ++col) {
        canvas.copyCell(26, 0, Row::cover, col);
        paintCoverPaws(canvas, col, coverPaws[col], skin);
    }
    return image;
}
