#include "FittedTables.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

namespace {

// What the wardrobe's painters and views accept of each table.
struct Limits {
    const char* table;
    int fewest;
    int most;
};

constexpr Limits limits[] = {
    {"HatTable::pumpkinErase", 1, 50}, {"HatTable::witchErase", 1, 42}, {"HatTable::santaErase", 1, 31},
    {"HatTable::beanieErase", 1, 23},  {"NeckTable::collar", 1, 14},    {"NeckTable::bowtie", 1, 9},
    {"ScarfTable::pixels", 4, 18},
};

// The hats whose erase lists follow the cat, with the hat table they erase for.
constexpr std::pair<const char*, const char*> erasingHats[] = {
    {"HatTable::pumpkinErase", "HatTable::pumpkin"},
    {"HatTable::witchErase", "HatTable::witch"},
    {"HatTable::santaErase", "HatTable::santa"},
    {"HatTable::beanieErase", "HatTable::beanie"},
};

std::string cellName(int key) { return "cell " + std::to_string(key / columns) + ":" + std::to_string(key % columns); }

struct Box {
    int left = cellSize, top = cellSize, right = -1, bottom = -1;
};

struct HatShape {
    std::set<std::pair<int, int>> opaque;
    Box box;
};

HatShape shapeOf(const Pixels& pixels)
{
    HatShape shape;
    for (std::uint16_t v : pixels) {
        const int x = v & 31, y = (v >> 5) & 31;
        shape.opaque.insert({x, y});
        shape.box = {std::min(shape.box.left, x), std::min(shape.box.top, y), std::max(shape.box.right, x),
                     std::max(shape.box.bottom, y)};
    }
    return shape;
}

const Overlay& overlayNamed(const Source& overlays, const std::string& table)
{
    for (const Overlay& overlay : overlays.overlays) {
        if (overlay.table == table)
            return overlay;
    }
    throw Failure("the overlays hold no " + table);
}

// An ear pixel near the hat goes with it; around the pumpkin, which takes the
// head's place, every head pixel it does not cover goes.
Pixels erased(const CellArt& cell, const HatShape& hat, bool wholeHead)
{
    const int margin = wholeHead ? 3 : 1;
    Pixels pixels;
    for (int y = hat.box.top - margin; y <= hat.box.bottom + (wholeHead ? 0 : 1); ++y) {
        for (int x = hat.box.left - margin; x <= hat.box.right + margin; ++x) {
            const bool take = wholeHead ? cell.isHead(x, y) && !hat.opaque.count({x, y}) : cell.isEar(x, y);
            if (take && cell.solid(x, y))
                pixels.push_back(pack(x, y, 0));
        }
    }
    return pixels;
}

// An ear pixel the hat leaves showing beside it.
bool earShows(const CellArt& cell, const HatShape& hat)
{
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            if (cell.isEar(x, y) && !hat.opaque.count({x, y}) && x >= hat.box.left - 1 &&
                x <= hat.box.right + 1 && y <= hat.box.bottom)
                return true;
        }
    }
    return false;
}

bool covers(const Coverage& coverage, const std::string& table, int key)
{
    if (const auto with = coverage.with.find(table); with != coverage.with.end())
        return with->second.count(key) > 0;
    const auto without = coverage.without.find(table);
    return without == coverage.without.end() || !without->second.count(key);
}

void add(Pixels& pixels, int x, int y, int index)
{
    if (CellArt::inside(x, y))
        pixels.push_back(pack(x, y, index));
}

// The run of fur across the neck: up to half of it behind the middle, the
// rest in front, ending at the outline.
std::pair<int, int> neckSpan(const CellArt& cell, Point neck, int most)
{
    if (!cell.isFur(neck.x, neck.y))
        throw Failure(cellName(cell.key) + ": the neck at " + std::to_string(neck.x) + "," + std::to_string(neck.y) +
                      " is not on fur");
    int left = neck.x, right = neck.x;
    while (neck.x - left < most / 2 && cell.isFur(left - 1, neck.y))
        --left;
    while (right - left + 1 < most && cell.isFur(right + 1, neck.y))
        ++right;
    while (right - left + 1 < most && cell.isFur(left - 1, neck.y))
        --left;
    return {left, right};
}

// A small picture centred on a point: digits are palette indices.
void place(Pixels& pixels, const std::vector<std::string>& picture, Point centre)
{
    const int top = centre.y - int(picture.size()) / 2;
    for (int j = 0; j < int(picture.size()); ++j) {
        const int left = centre.x - int(picture[j].size()) / 2;
        for (int i = 0; i < int(picture[j].size()); ++i) {
            if (picture[j][i] != '.')
                add(pixels, left + i, top + j, picture[j][i] - '0');
        }
    }
}

// A band of 2 across the neck with a tag of 4 and 5, outlined, hanging below.
Pixels collar(const CellArt& cell, Point neck)
{
    const auto [left, right] = neckSpan(cell, neck, 9);
    Pixels pixels;
    for (int x = left; x <= right; ++x)
        add(pixels, x, neck.y, 2);
    place(pixels, {"45", "51"}, {cell.facesViewer ? neck.x + 1 : neck.x + 2, neck.y + 2});
    return pixels;
}

// Two wings of 2, shaded with 3 below, round a knot of 1 at the throat; wider
// when the cat faces the viewer.
Pixels bowtie(const CellArt& cell, Point neck)
{
    Pixels pixels;
    if (cell.facesViewer)
        place(pixels, {"2...2", "23132", "3...3"}, neck);
    else
        place(pixels, {"2.2", "212", "3.3"}, {neck.x + 1, neck.y});
    return pixels;
}

// A band two pixels high round the neck with its loose end (2) behind, or a
// strip two wide hanging down the body.
Pixels scarf(const CellArt& cell, Point neck)
{
    Pixels pixels;
    if (cell.scarfStrip) {
        for (int y = neck.y; y < std::min(neck.y + 7, cellSize); ++y) {
            add(pixels, neck.x, y, 1);
            add(pixels, neck.x + 1, y, 2);
        }
        return pixels;
    }
    const auto [left, right] = neckSpan(cell, neck, 8);
    for (int y = neck.y; y <= neck.y + 1; ++y) {
        for (int x = left; x <= right; ++x)
            add(pixels, x, y, 1);
    }
    add(pixels, left - 1, neck.y + 1, 2);
    return pixels;
}

void check(const std::string& table, int key, const Pixels& pixels)
{
    for (const Limits& limit : limits) {
        if (table == limit.table && (int(pixels.size()) < limit.fewest || int(pixels.size()) > limit.most))
            throw Failure(table + ", " + cellName(key) + ": " + std::to_string(pixels.size()) +
                          " pixels, the table takes " + std::to_string(limit.fewest) + " to " +
                          std::to_string(limit.most));
    }
}

} // namespace

FittedTables fitTables(const std::map<int, CellArt>& cells, const Source& overlays, const Anchors& anchors,
                       const Coverage& coverage)
{
    for (const auto* listed : {&coverage.with, &coverage.without}) {
        for (const auto& [table, keys] : *listed) {
            if (std::none_of(std::begin(limits), std::end(limits),
                             [&, named = table](const Limits& limit) { return named == limit.table; }))
                throw Failure("the coverage names " + table + ", which is no outline-fitted table");
        }
    }
    FittedTables tables;
    for (const auto& [eraseTable, hatTable] : erasingHats) {
        const Table hats = expand(overlayNamed(overlays, hatTable), anchors);
        const bool wholeHead = std::string(hatTable) == "HatTable::pumpkin";
        for (const auto& [key, cell] : cells) {
            if (covers(coverage, eraseTable, key))
                tables[eraseTable][key] = erased(cell, shapeOf(hats.at(key)), wholeHead);
        }
    }
    for (const auto& [key, cell] : cells) {
        const auto need = [&, cellKey = key](const char* table) { return covers(coverage, table, cellKey); };
        if (!need("NeckTable::collar") && !need("NeckTable::bowtie") && !need("ScarfTable::pixels"))
            continue;
        if (!cell.neck)
            throw Failure(cellName(key) + ": its head has no neck for the collar, bow tie and scarf");
        if (need("NeckTable::collar"))
            tables["NeckTable::collar"][key] = collar(cell, *cell.neck);
        if (need("NeckTable::bowtie"))
            tables["NeckTable::bowtie"][key] = bowtie(cell, *cell.neck);
        if (need("ScarfTable::pixels"))
            tables["ScarfTable::pixels"][key] = scarf(cell, *cell.neck);
    }
    for (const auto& [table, entries] : tables) {
        for (const auto& [key, pixels] : entries)
            check(table, key, pixels);
    }
    return tables;
}

std::map<std::string, std::set<int>> uncoveredEars(const std::map<int, CellArt>& cells, const Source& overlays,
                                                  const Anchors& anchors, const FittedTables& tables)
{
    std::map<std::string, std::set<int>> uncovered;
    for (const auto& [eraseTable, hatTable] : erasingHats) {
        const Table hats = expand(overlayNamed(overlays, hatTable), anchors);
        const auto erasing = tables.find(eraseTable);
        for (const auto& [key, cell] : cells) {
            const bool erases = erasing != tables.end() && erasing->second.count(key);
            if (!erases && earShows(cell, shapeOf(hats.at(key))))
                uncovered[eraseTable].insert(key);
        }
    }
    return uncovered;
}

void writeFitted(std::ostream& out, const FittedTables& tables)
{
    out << "# Written by tools/art from the cat art. Do not edit.\n";
    for (const auto& [table, entries] : tables) {
        out << "table " << table << "\n";
        for (const auto& [key, pixels] : entries) {
            out << key << ":";
            for (std::uint16_t v : pixels)
                out << " " << (v & 31) << "," << ((v >> 5) & 31) << "," << (v >> 10);
            out << "\n";
        }
    }
}
