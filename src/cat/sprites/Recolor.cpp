/*
 * Turns the cat sheet into a coat's sheet in two passes over one unpacked image: exact colour
 * swaps first, then the costume. While the canvas paints the swapped pixels, a grid over the
 * untouched ones tells the costume where to go. A failed unpacking or copy ends in a null image.
 */
#include "cat/sprites/Recolor.h"

#include "cat/sprites/CoatPalette.h"
#include "cat/sprites/Costume.h"
#include "cat/sprites/IndexedSheet.h"
#include "cat/sprites/SheetGrid.h"

#include <cstdint>

namespace {

void swapColors(QImage& image, std::span<const ColorSwap> swaps)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            if (p[3] != 255)
                continue;
            const std::uint32_t rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            // The first match ends the search, so swaps don't chain: with A to B and B to C
            // listed, an A pixel becomes B.
            for (const ColorSwap& swap : swaps) {
                if (swap.from == rgb) {
                    p[0] = uchar(swap.to >> 16);
                    p[1] = uchar(swap.to >> 8);
                    p[2] = uchar(swap.to);
                    break;
                }
            }
        }
    }
}

} // namespace

QImage recolor(CatSkin skin, const QImage& sheet, const SpriteTables& tables, int firstRow)
{
    const auto swaps = palette(skin);
    if (swaps.empty())
        return sheet;
    QImage swapped = IndexedSheet::unpacked(sheet);
    if (swapped.isNull())
        return {};
    // The costumes are placed by the colours as they were before the swap;
    // this shares the pixels until the swap detaches `swapped` from them.
    const QImage before = hasCostume(skin) ? swapped : QImage();
    // Taking the canvas detaches `swapped` from `before` now, so the swap's own writes move no
    // memory and the canvas's pointer stays good; a copy that fails leaves `swapped` null.
    SheetCanvas canvas(swapped);
    if (swapped.isNull())
        return {};
    swapColors(swapped, swaps);
    paintCostume(skin, canvas, SheetGrid(before), tables, firstRow);
    return swapped;
}
