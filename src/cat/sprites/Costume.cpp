/*
 * Paints costumes cell by cell over a sheet that already has its coat colours. Each cell's key
 * finds its glasses and collar overlays, which serve as landmarks: the glasses locate the pupils
 * and the collar gives the point a cape hangs from. Fur and pupils are recognised by their
 * original colours, so those tests read `before` while the painting goes to `sheet`. Both must
 * therefore hold the same cells in the same places.
 */
#include "cat/sprites/Costume.h"

#include "cat/sprites/CoatPalette.h"
#include "cat/sprites/SheetGrid.h"
#include "cat/sprites/SpriteTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr int grid = 32;

// A cape hangs from the collar's leftmost, lowest index-2 pixel (X, Y): on
// row Y + r - 1, for r = 1 up to its length, it spans X - 1 - r / 2 to
// X + 2 - r (narrowing) or to X + 2 (straight).
struct Cape {
    std::uint32_t eye;
    // The collar's colours by palette index; 0 leaves the index alone.
    std::array<std::uint32_t, 6> collar;
    int length;
    bool narrows;
    std::uint32_t edge; // the row's leftmost pixel
    std::uint32_t cloth;
    std::optional<std::uint32_t> hem; // the whole last row
};

constexpr Cape witchCape{
    0x7CE05C, {0, 0, 0x6A3A9E, 0x4A2470, 0x8A5ABE, 0x6A3A9E}, 5, true, 0x4A2470, 0x6A3A9E, std::nullopt};
constexpr Cape guardianCape{
    0x8CE0FF, {0, 0, 0x3A3E5C, 0x2A2C44, 0x4E5274, 0x3A3E5C}, 8, false, 0x2A2C44, 0x3A3E5C, 0xC8CCE0};

constexpr std::uint32_t bootShade = 0x7E808C;
constexpr std::uint32_t boot = 0x9EA0AC;
constexpr std::uint32_t mask = 0x4A4C58;
constexpr std::uint32_t heroEye = 0xD2D6E2;

bool isFur(const SheetGrid& before, int row, int col, int x, int y)
{
    const auto color = before.color(row, col, x, y);
    return color && SheetColor::isFur(*color);
}

bool isPupil(const SheetGrid& before, int row, int col, QPoint eye)
{
    return before.color(row, col, eye.x(), eye.y()) == SheetColor::outline;
}

// Boots on the two lowest rows that hold anything opaque; a mask around each
// eye, with the pupil turned pale.
void heroSuit(SheetCanvas& sheet, const SheetGrid& before, int row, int col, int key,
              const SpriteTables& tables)
{
    int bottom = grid - 1;
    auto rowIsClear = [&](int y) {
        for (int x = 0; x < grid; ++x) {
            if (before.isOpaque(row, col, x, y))
                return false;
        }
        return true;
    };
    while (bottom >= 0 && rowIsClear(bottom))
        --bottom;
    if (bottom < 0)
        return;
    for (int y = bottom - 1; y <= bottom; ++y) {
        for (int x = 0; x < grid; ++x) {
            const auto color = before.color(row, col, x, y);
            // The sheet's own shade picks the darker boot colour; the other three fur colours give
            // the lighter one.
            if (color && SheetColor::isFur(*color))
                sheet.paint(row, col, x, y, *color == SheetColor::shade ? bootShade : boot);
        }
    }
    for (QPoint eye : eyeCentres(tables.glasses->pixels(key))) {
        // For an eye at (10, 12) the mask covers x 8 to 11 on rows 11 and 12. The pupil is
        // outline-coloured, not fur, so it is left for the step below.
        for (int y = eye.y() - 1; y <= eye.y(); ++y) {
            for (int x = eye.x() - 2; x <= eye.x() + 1; ++x) {
                if (isFur(before, row, col, x, y))
                    sheet.paint(row, col, x, y, mask);
            }
        }
        if (isPupil(before, row, col, eye))
            sheet.paint(row, col, eye.x(), eye.y(), heroEye);
    }
}

void capeSuit(const Cape& cape, SheetCanvas& sheet, const SheetGrid& before, int row, int col, int key,
              const SpriteTables& tables)
{
    for (QPoint eye : eyeCentres(tables.glasses->pixels(key))) {
        if (isPupil(before, row, col, eye))
            sheet.paint(row, col, eye.x(), eye.y(), cape.eye);
    }
    std::optional<QPoint> anchor;
    for (OverlayPixel pixel : tables.collar->pixels(key)) {
        const auto index = std::size_t(pixel.index());
        // A zero entry means no repaint, so pure black cannot be a collar colour here; indices
        // past the array are left alone too.
        if (index < cape.collar.size() && cape.collar[index])
            sheet.paint(row, col, pixel.x(), pixel.y(), cape.collar[index]);
        const bool better =
            !anchor || pixel.x() < anchor->x() || (pixel.x() == anchor->x() && pixel.y() > anchor->y());
        if (pixel.index() == 2 && better)
            anchor = QPoint(pixel.x(), pixel.y());
    }
    // Without an index-2 collar pixel there is no cape, but the eyes are already painted.
    if (!anchor)
        return;
    // A cape cut off by the cell's bottom never reaches its last row: with length 8 and the anchor
    // at y = 26, r stops at 6 and no hem is painted.
    for (int r = 1; r <= cape.length && anchor->y() + r - 1 < grid; ++r) {
        const int y = anchor->y() + r - 1;
        // On the witch's fifth row left and right both come to X - 3, so her cape ends in a single
        // edge-coloured pixel.
        const int left = anchor->x() - 1 - r / 2;
        const int right = anchor->x() + 2 - (cape.narrows ? r : 0);
        for (int x = left; x <= right; ++x) {
            // The test reads `before`, so collar pixels painted above do not keep the cape from
            // covering them where there was fur.
            if (!isFur(before, row, col, x, y))
                continue;
            const bool hem = cape.hem && r == cape.length;
            sheet.paint(row, col, x, y, hem ? *cape.hem : x == left ? cape.edge : cape.cloth);
        }
    }
}

} // namespace

bool hasCostume(CatSkin skin)
{
    return skin == CatSkin::hero || skin == CatSkin::witch || skin == CatSkin::guardian;
}

void paintCostume(CatSkin skin, SheetCanvas& sheet, const SheetGrid& before, const SpriteTables& tables,
                  int firstRow)
{
    if (!hasCostume(skin))
        return;
    for (int row = 0; row < before.rows(); ++row) {
        for (int col = 0; col < 8; ++col) {
            // Cells are addressed by their row in this sheet, the tables by the row in the full
            // cat sheet: firstRow 19, row 2 and column 3 give key 171.
            const int key = (firstRow + row) * 8 + col;
            if (skin == CatSkin::hero)
                heroSuit(sheet, before, row, col, key, tables);
            else
                capeSuit(skin == CatSkin::witch ? witchCape : guardianCape, sheet, before, row, col, key,
                         tables);
        }
    }
}

std::vector<QPoint> eyeCentres(std::span<const OverlayPixel> glasses)
{
    // One word per grid row, with bit x set where the glasses have a pixel. The scan below stays
    // within 1 to 30, so all four neighbours exist.
    std::array<std::uint32_t, grid> on{};
    for (OverlayPixel pixel : glasses)
        on[pixel.y()] |= 1u << pixel.x();
    auto isOn = [&](int x, int y) { return (on[y] >> x & 1u) != 0; };
    std::vector<QPoint> eyes;
    for (int y = 1; y < grid - 1; ++y) {
        for (int x = 1; x < grid - 1; ++x) {
            if (!isOn(x, y) && isOn(x - 1, y) && isOn(x + 1, y) && isOn(x, y - 1) && isOn(x, y + 1))
                eyes.push_back({x, y});
        }
    }
    return eyes;
}
