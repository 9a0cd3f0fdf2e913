#include "cat/sprites/IndexedSheet.h"
#include "cat/sprites/SheetGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sheet in SheetGrid::format whose pixel (x, y) is `color(x, y)` (unpremultiplied).
QImage sheetOf(int width, int height, const std::function<QRgb(int, int)>& color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, color(x, y));
    return image.convertToFormat(SheetGrid::format);
}

// Packed or not, a sheet's areas come back in SheetGrid::format with the very
// bytes it had; it is packed only when they do.
TEST(IndexedSheet, PackedWhereItsColoursComeBackExactly)
{
    const struct {
        const char* name;
        QImage sheet;
        bool packed;
    } cases[] = {
        {"opaque and clear pixel art",
         sheetOf(64, 32,
                 [](int x, int y) { return (x + y) % 5 == 0 ? 0u : qRgb(x % 3 * 90, 40, y % 4 * 60); }),
         true},
        {"partial alphas",
         sheetOf(64, 32, [](int x, int y) { return qRgba(200, 100 + y % 2, 30, (x * 37 + 11) % 256); }),
         true},
        {"256 colours", sheetOf(64, 32, [](int x, int y) { return qRgb((x + 64 * y) % 256, 7, 9); }), true},
        {"257 colours",
         sheetOf(64, 32,
                 [](int x, int y) {
                     return x == 63 && y == 31 ? qRgb(1, 2, 3) : qRgb((x + 64 * y) % 256, 7, 9);
                 }),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage packed = IndexedSheet::pack(c.sheet);
        EXPECT_EQ(packed.format(), c.packed ? QImage::Format_Indexed8 : SheetGrid::format);
        const QRect area(8, 4, 40, 20);
        const QImage cut = IndexedSheet::cut(packed, area);
        ASSERT_EQ(cut.format(), SheetGrid::format);
        EXPECT_EQ(cut, c.sheet.copy(area));
        EXPECT_EQ(IndexedSheet::cut(packed, packed.rect()), c.sheet);
    }
}

// A sheet made from another keeps the indices of the colours they share; an
// indexed sheet is kept as it is.
TEST(IndexedSheet, KeepsTheIndicesItIsGiven)
{
    const QRgb first[] = {0u, qRgb(10, 20, 30), qRgb(200, 100, 50)};
    const QImage sheet = sheetOf(32, 32, [&](int x, int) { return x < 16 ? first[2] : qRgb(1, 2, 3); });
    const QImage packed = IndexedSheet::pack(sheet, {first[0], first[1], first[2]});
    ASSERT_EQ(packed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(packed.colorTable(), (QList<QRgb>{first[0], first[1], first[2], qRgb(1, 2, 3)}));
    EXPECT_EQ(packed.constScanLine(0)[0], 2);
    EXPECT_EQ(packed.constScanLine(31)[31], 3);
    EXPECT_EQ(IndexedSheet::pack(packed).cacheKey(), packed.cacheKey());
}

} // namespace
