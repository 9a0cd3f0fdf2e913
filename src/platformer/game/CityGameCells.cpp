/*
 * Changes the level's cells during play: ice that melts and returns, patches that break, and gates
 * that open. A cell lives in `tiles`, `tileArt` and the pixels of `levelArt`, while `levelSpans`
 * is derived from those pixels, so each change of pixels must be followed by refreshRows for its
 * row. Melted cells wait in `meltedIce` and `meltT`, two lists matched by position. Lit braziers
 * open gates, and a gate's opening marks them done so that refreezeAll leaves them burning.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <set>

void CityGame::clearCell(int col, int row)
{
    blankCell(col, row);
    refreshRows(row);
}

// Leaves `levelSpans` out of date on purpose, so that callers blanking many cells can refresh each
// row once. It checks no bounds; the cell must be on the map.
void CityGame::blankCell(int col, int row)
{
    const std::size_t cell = std::size_t(row) * std::size_t(colsN) + std::size_t(col);
    tiles[cell] = 0;
    tileArt[cell] = -1;
    levelArt.fill(16 * col, 16 * row, 16, 16, 0);
}

void CityGame::paintArt(const PixelSprite& sprite, int x0, int y0)
{
    for (int y = 0; y < sprite.h; ++y)
        for (int x = 0; x < sprite.w; ++x)
            if (const PixelWord word = sprite.data[std::size_t(y) * std::size_t(sprite.w) + std::size_t(x)])
                levelArt.set(x0 + x, y0 + y, word);
}

// Takes a tile row and rebuilds its 16 pixel rows: row 2 covers 32 to 47. Rows outside the art are
// cut off.
void CityGame::refreshRows(int row)
{
    const int y1 = std::min({levelArt.h, int(levelSpans.size()), 16 * row + 16});
    for (int y = std::max(0, 16 * row); y < y1; ++y)
        levelSpans[std::size_t(y)] = levelArt.rowSpans(y);
}

bool CityGame::onMap(int col, int row) const
{
    return col >= 0 && col < colsN && row >= 0 && row < rowsN;
}

void CityGame::melt(int col, int row)
{
    // The bounds test must come before the tile lookup. As only ice passes and the cell is cleared
    // at once, no cell enters the melted lists twice.
    if (!onMap(col, row) || tile(col, row) != MapLegend::Tile::ice)
        return;
    const int index = row * colsN + col;
    clearCell(col, row);
    iceHeat[std::size_t(index)] = 0;
    meltedIce.push_back(index);
    meltT.push_back(8);
    burst(16.0 * col + 8, 16.0 * row + 8, {0xDCF4FF, 0x8CC4EC, 0xFAFAFA}, 10);
    cue(GameSound::beep);
    hint(iceHint, CityHints::Topic::iceBack,
         Subject::place({16.0 * col, 16.0 * row, 16, 16}), -1.5, Say::now);
    say(QStringLiteral("melt col=%1 row=%2").arg(col).arg(row));
}

// Puts the ice back but leaves the melted lists alone; the callers remove the entries.
void CityGame::freeze(int index)
{
    const int col = index % colsN;
    const int row = index / colsN;
    tiles[std::size_t(index)] = MapLegend::Tile::ice;
    tileArt[std::size_t(index)] = MapLegend::Tile::ice + 1;
    if (std::size_t(MapLegend::Tile::ice + 1) < tileSprites.size())
        paintArt(tileSprites[MapLegend::Tile::ice + 1], 16 * col, 16 * row);
    refreshRows(row);
    // The ice returns anywhere on the map, but the burst is made only for a cell in or near view:
    // column 10 with cam at 150 gives sx 10.
    if (const double sx = 16.0 * col - cam; -16 < sx && sx < 400)
        burst(16.0 * col + 8, 16.0 * row + 8, {0xDCF4FF, 0x8CC4EC}, 4);
    say(QStringLiteral("freeze col=%1 row=%2").arg(col).arg(row));
}

// A dead hero or dead enemy does not count as filling the cell.
bool CityGame::cellOccupied(int index) const
{
    const WorldRect cell{16.0 * (index % colsN), 16.0 * (index / colsN), 16, 16};
    if (hero.dead <= 0 && cell.intersects(hero.box()))
        return true;
    return std::ranges::any_of(
        enemies, [&cell](const Enemy& e) { return e.alive && cell.intersects(enemyBox(e)); });
}

// `melted` is a position in the lists, not a cell. Both lists lose the same entry to stay matched,
// and later entries move down by one, which a loop over them must allow for.
void CityGame::refreezeAt(std::size_t melted)
{
    freeze(meltedIce[melted]);
    meltedIce.erase(meltedIce.begin() + std::ptrdiff_t(melted));
    meltT.erase(meltT.begin() + std::ptrdiff_t(melted));
}

void CityGame::refreezeAll()
{
    for (const int index : meltedIce)
        freeze(index);
    meltedIce.clear();
    meltT.clear();
    std::ranges::fill(iceHeat, 0);
    hero.mana = 1;
    // Braziers of an opened gate are done and stay lit; the rest go out.
    for (Brazier& brazier : braziers)
        if (!brazier.done)
            brazier.lit = 0;
}

// A flood over the 4-connected cells of one code, so a whole patch, grate or
// crate stack goes at once; each touched tile row is refreshed once.
void CityGame::breakPatch(int col, int row, std::uint8_t code, const std::vector<std::uint32_t>& colours, int count)
{
    std::vector<std::pair<int, int>> stack{{col, row}};
    std::set<int> rows;
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        stack.pop_back();
        // Blanking a cell changes its code, so this test also skips cells already visited and the
        // flood ends. That needs `code` to be other than 0, the value of a blank cell.
        if (!onMap(c, r) || tile(c, r) != code)
            continue;
        blankCell(c, r);
        rows.insert(r);
        burst(16.0 * c + 8, 16.0 * r + 8, colours, count);
        stack.insert(stack.end(), {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}});
    }
    for (const int r : rows)
        refreshRows(r);
}

void CityGame::breakCracked(int col, int row)
{
    breakPatch(col, row, MapLegend::Tile::crackedIce, {0xDCF4FF, 0x8CC4EC, 0x4C88C0}, 6);
    // Taking the larger value keeps a stronger shake already under way.
    shake = std::max(shake, 0.3);
    cue(GameSound::hit);
}

void CityGame::breakGrate(int col, int row)
{
    breakPatch(col, row, MapLegend::Tile::grate, {0x8C8CA0, 0x3A3A48, 0xFAFAFA}, 5);
    shake = std::max(shake, 0.25);
    cue(GameSound::hit);
}

int CityGame::gateOf(int cell) const
{
    const auto gate = std::ranges::find_if(
        gates, [cell](const Gate& g) { return std::ranges::find(g.tiles, cell) != g.tiles.end(); });
    return gate == gates.end() ? -1 : int(gate - gates.begin());
}

// Spans the column's topmost to lowest grate cell: rows 5 to 7 give y 80 and height 48. Without a
// grate column, or once its cells are gone, the box is empty.
WorldRect CityGame::grateBox() const
{
    if (!grateX)
        return {};
    const int col = CitySteps::cell(*grateX);
    int top = rowsN, bottom = -1;
    for (int row = 0; row < rowsN; ++row)
        if (tile(col, row) == MapLegend::Tile::grate)
            top = std::min(top, row), bottom = std::max(bottom, row);
    return bottom < 0 ? WorldRect{} : WorldRect{16.0 * col, 16.0 * top, 16, 16.0 * (bottom - top + 1)};
}

void CityGame::checkGates()
{
    for (Gate& gate : gates) {
        // A gate with hi below lo has no braziers. It is skipped because the check below would
        // find nothing unlit and open it at once.
        if (gate.open || gate.hi < gate.lo)
            continue;
        // An index outside the list counts as unlit, so the gate stays shut and the loop that
        // marks braziers done uses only valid indices.
        const auto lit = [this](int i) { return std::size_t(i) < braziers.size() && braziers[std::size_t(i)].lit > 0; };
        bool all = true;
        for (int i = gate.lo; i <= gate.hi && all; ++i)
            all = lit(i);
        if (!all)
            continue;
        gate.open = true;
        for (int i = gate.lo; i <= gate.hi; ++i)
            braziers[std::size_t(i)].done = true;
        std::set<int> rows;
        for (const int index : gate.tiles) {
            const int c = index % colsN;
            const int r = index / colsN;
            blankCell(c, r);
            rows.insert(r);
            burst(16.0 * c + 8, 16.0 * r + 8, {0xDCF4FF, 0x8CC4EC, 0xF8D848}, 6);
        }
        for (const int r : rows)
            refreshRows(r);
        shake = std::max(shake, 0.4);
        cue(GameSound::cup);
        message(QStringLiteral("Ворота растаяли!"), {Subject::Of::gate, int(&gate - gates.data()), {}}, 0,
                Say::now);
        say(QStringLiteral("gate open x=%1").arg(gate.x));
    }
}
