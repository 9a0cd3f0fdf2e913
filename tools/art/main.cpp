// Draws the sprite sheets from the art source at build time: every cell of the
// cat's and the dragons' animations composed from parts drawn as character
// rows (resources/art), and the wardrobe tables that follow the drawn cat.
//
//   cat-art --art <folder> --anchors <file> --overlays <file> --output <folder> [--report]
//
// Writes cat-<palette>.png and dragon-<palette>.png for each palette of the
// art, and fitted-overlays.txt for tools/overlay-tables. With --report it
// also lists the cells where a hat without an erase entry leaves an ear
// showing.

#include "ArtSource.h"
#include "CellArt.h"
#include "FittedTables.h"

#include <QImage>

#include <fstream>
#include <iostream>
#include <set>
#include <utility>

namespace {

// The eye centres the costume painters find in the glasses: the hole of each
// lens, whose four neighbours belong to the glasses; left eye first.
std::map<int, std::vector<Point>> eyeCentres(const Source& overlays, const Anchors& anchors)
{
    std::map<int, std::vector<Point>> eyes;
    for (const Overlay& overlay : overlays.overlays) {
        if (overlay.table != "NeckTable::glasses")
            continue;
        for (const auto& [key, pixels] : expand(overlay, anchors)) {
            std::set<std::pair<int, int>> lens;
            for (std::uint16_t v : pixels)
                lens.insert({v & 31, (v >> 5) & 31});
            for (int y = 1; y < cellSize - 1; ++y) {
                for (int x = 1; x < cellSize - 1; ++x) {
                    if (!lens.count({x, y}) && lens.count({x - 1, y}) && lens.count({x + 1, y}) &&
                        lens.count({x, y - 1}) && lens.count({x, y + 1}))
                        eyes[key].push_back({x, y});
                }
            }
        }
        return eyes;
    }
    throw Failure("the overlays hold no NeckTable::glasses");
}

std::map<int, CellArt> composeAll(const Creature& creature, const Anchors& anchors,
                                  const std::map<int, std::vector<Point>>& eyes)
{
    std::map<int, CellArt> cells;
    for (const auto& [key, recipe] : creature.recipes) {
        const auto cellEyes = eyes.find(key);
        const CellGuides guides{anchors.at(key), cellEyes == eyes.end() ? std::vector<Point>{} : cellEyes->second};
        cells.emplace(key, compose(creature, recipe, guides));
    }
    return cells;
}

// The costume painters find an eye only where the eye centre is outline.
void checkEyes(const Creature& creature, const std::map<int, CellArt>& cells,
               const std::map<int, std::vector<Point>>& eyes)
{
    const auto& colours = creature.palettes.front().colours;
    for (const auto& [key, centres] : eyes) {
        for (Point eye : centres) {
            const char ink = cells.at(key).at(eye.x, eye.y);
            if (ink == CellArt::empty || colours.at(ink) != colours.at('K'))
                throw Failure(creature.name + ": cell " + std::to_string(key / columns) + ":" +
                              std::to_string(key % columns) + " has no eye at " + std::to_string(eye.x) + "," +
                              std::to_string(eye.y));
        }
    }
}

void writeSheets(const Creature& creature, const std::map<int, CellArt>& cells, const std::string& folder)
{
    const int cell = cellSize * creature.scale;
    for (const Palette& palette : creature.palettes) {
        // Colour indices, written as an 8-bit indexed PNG: the app reads a
        // quarter of RGBA's bytes at each start and holds its sheets that way.
        // Index 0 is clear, then the palette's colours.
        QList<QRgb> colours{0};
        std::map<char, uchar> indices;
        for (const auto& [ink, colour] : palette.colours) {
            indices[ink] = uchar(colours.size());
            colours.append(0xff000000 | colour);
        }
        if (colours.size() > 256)
            throw Failure(creature.name + "-" + palette.name + ": more than 255 colours");
        QImage sheet(columns * cell, creature.rows * cell, QImage::Format_Indexed8);
        sheet.setColorTable(colours);
        sheet.fill(0);
        for (const auto& [key, art] : cells) {
            const int left = key % columns * cell;
            const int top = key / columns * cell;
            for (int y = 0; y < cell; ++y) {
                uchar* line = sheet.scanLine(top + y) + left;
                for (int x = 0; x < cell; ++x) {
                    const char ink = art.at(x / creature.scale, y / creature.scale);
                    if (ink != CellArt::empty)
                        line[x] = indices.at(ink);
                }
            }
        }
        const std::string path = folder + "/" + creature.name + "-" + palette.name + ".png";
        if (!sheet.save(QString::fromStdString(path), "PNG"))
            throw Failure(path + ": cannot be written");
    }
}

void report(const std::map<std::string, std::set<int>>& uncovered)
{
    for (const auto& [table, keys] : uncovered) {
        std::cout << table << " leaves ears showing in " << keys.size() << " cells:";
        for (int key : keys)
            std::cout << " " << key / columns << ":" << key % columns;
        std::cout << "\n";
    }
}

int run(int argc, char* argv[])
{
    std::string art, anchorsPath, overlaysPath, output;
    bool wantReport = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--report") {
            wantReport = true;
            continue;
        }
        if (i + 1 == argc)
            throw Failure("usage: cat-art --art <folder> --anchors <file> --overlays <file> --output <folder> "
                          "[--report]");
        const std::string value = argv[++i];
        if (option == "--art")
            art = value;
        else if (option == "--anchors")
            anchorsPath = value;
        else if (option == "--overlays")
            overlaysPath = value;
        else if (option == "--output")
            output = value;
        else
            throw Failure("unknown option " + option);
    }
    if (art.empty() || anchorsPath.empty() || overlaysPath.empty() || output.empty())
        throw Failure("usage: cat-art --art <folder> --anchors <file> --overlays <file> --output <folder> [--report]");

    const Anchors anchors = readAnchors(anchorsPath);
    const Source overlays = readOverlays(overlaysPath, anchors);
    const auto eyes = eyeCentres(overlays, anchors);

    const Creature cat = readCreature(art, "cat", anchors);
    const auto catCells = composeAll(cat, anchors, eyes);
    checkEyes(cat, catCells, eyes);
    const FittedTables tables = fitTables(catCells, overlays, anchors, cat.coverage);
    writeSheets(cat, catCells, output);
    const std::string fittedPath = output + "/fitted-overlays.txt";
    std::ofstream fitted(fittedPath);
    writeFitted(fitted, tables);
    if (!fitted.flush())
        throw Failure(fittedPath + ": cannot be written");

    const Creature dragon = readCreature(art, "dragon", anchors);
    writeSheets(dragon, composeAll(dragon, anchors, eyes), output);

    if (wantReport)
        report(uncoveredEars(catCells, overlays, anchors, tables));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) { return runTool("cat-art", run, argc, argv); }
