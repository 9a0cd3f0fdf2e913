/*
 * Stamps a recipe's parts onto one empty cell in layer order, so a later part can overwrite both
 * the ink and the head and ear marks of an earlier one. The outline is closed only once all layers
 * are down, and fur is marked last, from the finished ink. The neck and fur marks are what the
 * collar, bow tie and scarf are later fitted to.
 */
#include "CellArt.h"

#include <utility>

namespace {

constexpr std::pair<int, int> neighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool isHeadPart(const std::string& name) { return name.rfind("head.", 0) == 0; }

std::string cellName(const Recipe& recipe)
{
    return "cell " + std::to_string(recipe.row) + ":" + std::to_string(recipe.col);
}

Point resolve(const Place& place, const CellGuides& guides, const Recipe& recipe)
{
    switch (place.from) {
    case Place::From::eye:
        if (guides.eyes.empty())
            throw Failure(cellName(recipe) + " wears no glasses, so it has no eye to place by");
        return {guides.eyes.front().x + place.at.x, guides.eyes.front().y + place.at.y};
    case Place::From::anchor:
        return {guides.anchor.x + place.at.x, guides.anchor.y + place.at.y};
    case Place::From::cell:
        break;
    }
    return place.at;
}

} // namespace

CellArt compose(const Creature& creature, const Recipe& recipe, const CellGuides& guides)
{
    CellArt cell;
    cell.key = recipe.row * columns + recipe.col;
    cell.scarfStrip = recipe.scarfStrip;
    for (const Layer& layer : recipe.layers) {
        const Part& part = creature.parts.at(layer.part);
        const Point pin = resolve(layer.place, guides, recipe);
        const bool head = isHeadPart(part.name);
        for (int j = 0; j < int(part.rows.size()); ++j) {
            for (int i = 0; i < int(part.rows[j].size()); ++i) {
                const char c = part.rows[j][i];
                // The part's pin lands on the resolved point: with the pin at column 5 placed at x
                // 16, column 0 goes to 11.
                const int x = pin.x - part.pin.x + i;
                const int y = pin.y - part.pin.y + j;
                if (c == CellArt::empty || !CellArt::inside(x, y))
                    continue;
                const Ink& ink = creature.inks.at(c);
                const char below = cell.at(x, y);
                // A line over another line still replaces it, and takes over its head and ear
                // marks.
                if (ink.line && below != CellArt::empty && !creature.inks.at(below).line)
                    continue;
                const int index = y * CellArt::size + x;
                cell.ink[index] = c;
                cell.head[index] = head;
                cell.ear[index] = head && ink.ear;
            }
        }
        if (head) {
            cell.facesViewer = part.facesViewer;
            // The last head laid decides the neck; one without a neck clears that of an earlier
            // head.
            cell.neck.reset();
            if (part.neck)
                cell.neck = Point{pin.x - part.pin.x + part.neck->x, pin.y - part.pin.y + part.neck->y};
        }
    }
    if (recipe.neck)
        cell.neck = resolve(*recipe.neck, guides, recipe);
    // Fur never meets the background without an outline.
    const auto& colours = creature.palettes.front().colours;
    // Compares colours, not letters, so an ink that shares K's colour in the first palette counts
    // as outline. Every ink drawn must be in that palette, or at() throws.
    const auto isFur = [&](char ink) { return ink != CellArt::empty && colours.at(ink) != colours.at('K'); };
    const CellArt drawn = cell;
    for (int y = 0; y < CellArt::size; ++y) {
        for (int x = 0; x < CellArt::size; ++x) {
            if (drawn.solid(x, y))
                continue;
            for (const auto& [dx, dy] : neighbours) {
                if (isFur(drawn.at(x + dx, y + dy))) {
                    cell.ink[y * CellArt::size + x] = 'K';
                    // The new outline pixel belongs to the head if the fur it closes does, so it
                    // is erased along with the head under the pumpkin.
                    cell.head[y * CellArt::size + x] = drawn.isHead(x + dx, y + dy);
                    break;
                }
            }
        }
    }
    for (int i = 0; i < CellArt::size * CellArt::size; ++i)
        cell.fur[i] = isFur(cell.ink[i]);
    return cell;
}
