/*
 * Turns a creature's text files into a Creature that holds its inks, palettes, parts and one
 * recipe of layers per sheet cell. The art file is read first because the poses name its parts; a
 * creature drawn like another has no poses read and takes the other's recipes instead. Cells are
 * known throughout by the key row * columns + col, and the anchors say which keys exist. Input
 * that breaks a rule ends in a thrown failure, so a Creature that is returned has a recipe for
 * each anchored cell.
 */
#include "ArtSource.h"

#include <algorithm>

namespace {

// Exactly six digits are required, which lets the palette reader cut the text into three pairs and
// convert them without further checks.
bool isHexColour(const std::string& text)
{
    return text.size() == 6 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// "x,y" with signs allowed.
Point pointOf(const Lines& lines, const std::string& text)
{
    const auto xy = split(text, ',');
    if (xy.size() != 2)
        throw lines.failure("expected x,y: '" + text + "'");
    return {lines.number(xy[0]), lines.number(xy[1])};
}

// Expects words that passed isPaletteLine(): a single character, then six hex digits, then any
// properties. The ink goes to the creature, shared by its palettes, and the colour to this palette
// alone.
void readPaletteLine(Lines& lines, const std::vector<std::string>& w, Creature& creature, Palette& palette)
{
    const char c = w[0][0];
    if (c == '.')
        throw lines.failure("'.' is the empty pixel and takes no colour");
    Ink ink;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "line")
            ink.line = true;
        else if (w[i] == "ear")
            ink.ear = true;
        else
            throw lines.failure("unknown ink property '" + w[i] + "'");
    }
    // emplace() leaves an ink that is already there untouched, so a later palette has to repeat
    // the same properties; otherwise one ink would mean different things in different palettes.
    const auto [known, added] = creature.inks.emplace(c, ink);
    if (!added && (known->second.line != ink.line || known->second.ear != ink.ear))
        throw lines.failure(std::string("ink '") + c + "' has other properties in an earlier palette");
    // "FF8000" becomes red 255, green 128, blue 0. Unlike the shared inks, a character repeated
    // within one palette is an error.
    if (!palette.colours.emplace(c, qRgb(std::stoi(w[1].substr(0, 2), nullptr, 16),
                                         std::stoi(w[1].substr(2, 2), nullptr, 16),
                                         std::stoi(w[1].substr(4, 2), nullptr, 16)))
             .second)
        throw lines.failure(std::string("ink '") + c + "' is given twice");
}

// Words after the colour are not looked at here, so a misspelt property still reaches
// readPaletteLine() and fails there with a clear message instead of silently ending the palette.
bool isPaletteLine(const std::vector<std::string>& w)
{
    return w.size() >= 2 && w[0].size() == 1 && isHexColour(w[1]);
}

// A one-word line counts as a row of pixels, so a part's drawing runs on until a line with several
// words.
bool isRow(const std::vector<std::string>& w) { return w.size() == 1; }

// A bare "eye" or "anchor" means that point itself. In "eye+2,-1" the leading plus only joins the
// parts and is dropped, giving (2, -1), while in "eye-2,1" the minus belongs to the number and
// stays. Text with neither word is a position in the cell.
Place placeOf(const Lines& lines, const std::string& text)
{
    for (const auto& [word, from] : {std::pair{"eye", Place::From::eye}, std::pair{"anchor", Place::From::anchor}}) {
        const std::string prefix = word;
        if (text.rfind(prefix, 0) == 0) {
            if (text.size() == prefix.size())
                return {from, {}};
            const std::string offset = text.substr(prefix.size());
            return {from, pointOf(lines, offset[0] == '+' ? offset.substr(1) : offset)};
        }
    }
    return {Place::From::cell, pointOf(lines, text)};
}

// What a creature drawn "like" another takes over from it.
struct Likeness {
    // Empty when the creature has poses of its own; readCreature() decides by this which way to
    // go.
    std::string creature;
    std::vector<Layer> additions; // laid on every cell just before the head
};

// Reads the file in one pass, so order matters: palettes come before the parts that use their
// inks, and a part before any "same" line that copies it. "like" and "add" are only noted here and
// carried out by readCreature().
void readArt(const std::string& path, Creature& creature, Likeness& likeness)
{
    Lines lines(path);
    while (!lines.atEnd()) {
        const auto w = words(lines.take());
        if (w[0] == "like" && w.size() == 2) {
            likeness.creature = w[1];
        } else if (w[0] == "add" && w.size() == 4 && w[2] == "before" && w[3] == "head") {
            const auto at = w[1].find('@');
            if (at == std::string::npos)
                throw lines.failure("expected 'add <part>@<place> before head'");
            likeness.additions.push_back(Layer{w[1].substr(0, at), placeOf(lines, w[1].substr(at + 1))});
        } else if (w[0] == "scale" && w.size() == 2) {
            creature.scale = lines.number(w[1]);
            if (creature.scale < 1 || creature.scale > 4)
                throw lines.failure("the scale is 1 to 4");
        } else if (w[0] == "rows" && w.size() == 2) {
            creature.rows = lines.number(w[1]);
        } else if (w[0] == "palette" && w.size() == 2) {
            Palette palette{w[1], {}};
            // Peeking before taking leaves the first line that is no palette line for the outer
            // loop, which would otherwise lose it. The part rows below are read the same way.
            while (!lines.atEnd() && isPaletteLine(words(lines.peek())))
                readPaletteLine(lines, words(lines.take()), creature, palette);
            if (!creature.palettes.empty() && creature.palettes.front().colours.size() != palette.colours.size())
                throw lines.failure("palette " + palette.name + " does not colour the same inks as the first");
            creature.palettes.push_back(std::move(palette));
        } else if (w[0] == "part" && w.size() >= 3) {
            Part part{w[1], pointOf(lines, w[2]), {}, {}, false};
            for (std::size_t i = 3; i < w.size(); ++i) {
                // The neck's point is the next word, so the index moves on by one more. A "neck"
                // at the end of the line has no point and falls through to the failure.
                if (w[i] == "neck" && i + 1 < w.size())
                    part.neck = pointOf(lines, w[++i]);
                else if (w[i] == "faces-viewer")
                    part.facesViewer = true;
                else
                    throw lines.failure("unknown part property '" + w[i] + "'");
            }
            while (!lines.atEnd() && isRow(words(lines.peek()))) {
                const std::string row = lines.take();
                for (char c : row) {
                    if (c != '.' && !creature.inks.count(c))
                        throw lines.failure(std::string("ink '") + c + "' is in no palette");
                }
                part.rows.push_back(row);
            }
            if (part.rows.empty())
                throw lines.failure("part " + part.name + " has no rows");
            if (!creature.parts.emplace(part.name, part).second)
                throw lines.failure("part " + part.name + " is drawn twice");
        } else if (w[0] == "same" && w.size() == 4 && w[2] == "as") {
            const auto drawn = creature.parts.find(w[3]);
            if (drawn == creature.parts.end())
                throw lines.failure("part " + w[3] + " is not drawn above");
            // A full copy under a new name: the rows, the neck and the facing come along, and the
            // two parts are independent from then on.
            Part part = drawn->second;
            part.name = w[1];
            if (!creature.parts.emplace(part.name, part).second)
                throw lines.failure("part " + part.name + " is drawn twice");
        } else {
            throw lines.failure("unknown or malformed line '" + w[0] + "...'");
        }
    }
    // These checks wait until the whole file is read, and also hold for a creature drawn like
    // another, since it brings its own colours.
    if (creature.palettes.empty())
        throw Failure(path + ": no palette");
    if (!creature.inks.count('K') || !creature.inks.at('K').line)
        throw Failure(path + ": the outline ink 'K' (a line) is missing");
}

// "0-2,5" gives 0, 1, 2, 5. A column at or beyond the sheet's width is refused because row *
// columns + col would then name a cell of the next row.
std::vector<int> columnsOf(const Lines& lines, const std::string& text)
{
    std::vector<int> cols;
    for (const auto& item : split(text, ',')) {
        const auto range = split(item, '-');
        const int first = lines.number(range[0]);
        const int last = range.size() == 2 ? lines.number(range[1]) : first;
        if (range.size() > 2 || first < 0 || last >= columns || first > last)
            throw lines.failure("expected columns like 0-3 or 1,5: '" + text + "'");
        for (int col = first; col <= last; ++col)
            cols.push_back(col);
    }
    return cols;
}

// "<row>:<cols>" items into frame keys.
std::set<int> keysOf(const Lines& lines, const std::vector<std::string>& items, const Anchors& anchors)
{
    // A set, so cells named twice in overlapping ranges count once.
    std::set<int> keys;
    for (const auto& item : items) {
        const auto parts = split(item, ':');
        if (parts.size() != 2)
            throw lines.failure("expected <row>:<cols>: '" + item + "'");
        const int row = lines.number(parts[0]);
        for (int col : columnsOf(lines, parts[1])) {
            const int key = row * columns + col;
            if (!anchors.count(key))
                throw lines.failure("cell " + item + " is not a cell of the sheet's animations");
            keys.insert(key);
        }
    }
    return keys;
}

// Needs the creature's parts already read, as layers are checked against them, and at least one
// anchor, as the last one gives the sheet's height.
void readPoses(const std::string& path, const Anchors& anchors, Creature& creature)
{
    Lines lines(path);
    std::map<std::string, std::vector<Layer>> groups;
    // Turns the words from the given index on into layers, keeping their order. For a group the
    // recipe is null, so "scarf-strip" and "neck@" have their special meaning only in cells; in a
    // group the first fails for want of a place and the second is taken as an ordinary part.
    auto layersOf = [&](const std::vector<std::string>& w, std::size_t from, Recipe* recipe) {
        std::vector<Layer> layers;
        for (std::size_t i = from; i < w.size(); ++i) {
            if (w[i][0] == '$') {
                const auto group = groups.find(w[i].substr(1));
                if (group == groups.end())
                    throw lines.failure("no group " + w[i]);
                // The group's layers are copied in at this point of the order. A group is stored
                // only after its own line is read, so it can use groups given above it but not
                // itself.
                layers.insert(layers.end(), group->second.begin(), group->second.end());
                continue;
            }
            if (recipe && w[i] == "scarf-strip") {
                recipe->scarfStrip = true;
                continue;
            }
            const auto at = w[i].find('@');
            if (at == std::string::npos)
                throw lines.failure("expected <part>@<place>: '" + w[i] + "'");
            // Says where the neck is in this cell and adds no layer.
            if (recipe && w[i].substr(0, at) == "neck") {
                recipe->neck = placeOf(lines, w[i].substr(at + 1));
                continue;
            }
            Layer layer{w[i].substr(0, at), placeOf(lines, w[i].substr(at + 1))};
            if (!creature.parts.count(layer.part))
                throw lines.failure("no part " + layer.part);
            layers.push_back(layer);
        }
        return layers;
    };
    while (!lines.atEnd()) {
        const auto w = words(lines.take());
        if (w[0] == "group" && w.size() >= 3 && w[1].back() == ':') {
            const std::string name = w[1].substr(0, w[1].size() - 1);
            if (!groups.emplace(name, layersOf(w, 2, nullptr)).second)
                throw lines.failure("group " + name + " is given twice");
        } else if (w[0] == "cell" && w.size() >= 4 && w[2].back() == ':') {
            const int row = lines.number(w[1]);
            // Every column in the range gets its own recipe, and the words are read again for each
            // so that the neck and scarf settings land in it as well.
            for (int col : columnsOf(lines, w[2].substr(0, w[2].size() - 1))) {
                const int key = row * columns + col;
                if (!anchors.count(key))
                    throw lines.failure("cell " + w[1] + ":" + std::to_string(col) +
                                        " is not a cell of the sheet's animations");
                Recipe recipe{row, col, {}, {}, false};
                recipe.layers = layersOf(w, 3, &recipe);
                if (!creature.recipes.emplace(key, recipe).second)
                    throw lines.failure("cell " + w[1] + ":" + std::to_string(col) + " has two recipes");
            }
        } else if ((w[0] == "without" || w[0] == "with") && w.size() >= 3) {
            // The first word picks the table and the second its entry, made on first use. Several
            // lines for the same name add up.
            auto& table = (w[0] == "with" ? creature.coverage.with : creature.coverage.without)[w[1]];
            const auto keys = keysOf(lines, {w.begin() + 2, w.end()}, anchors);
            table.insert(keys.begin(), keys.end());
        } else {
            throw lines.failure("unknown or malformed line '" + w[0] + "...'");
        }
    }
    // The keys are ordered and the row is their leading part, so the largest key lies in the last
    // row.
    const int lastRow = anchors.rbegin()->first / columns;
    // 0 means that the art file gave no row count, so the sheet gets just enough: a last row of 7
    // makes 8 rows. A count that was given may be larger but not smaller.
    if (creature.rows == 0)
        creature.rows = lastRow + 1;
    if (creature.rows <= lastRow)
        throw Failure(path + ": the sheet needs at least " + std::to_string(lastRow + 1) + " rows");
    // Cell lines were held to the anchors above; this is the other direction, so recipes and
    // anchors end up covering exactly the same cells.
    for (const auto& [key, anchor] : anchors) {
        if (!creature.recipes.count(key))
            throw Failure(path + ": cell " + std::to_string(key / columns) + ":" + std::to_string(key % columns) +
                          " has no recipe");
    }
}

} // namespace

// Calls itself for the creature named by "like", so a chain of likenesses works as long as it ends
// in one that has poses of its own.
Creature readCreature(const std::string& folder, const std::string& name, const Anchors& anchors)
{
    Creature creature;
    creature.name = name;
    Likeness likeness;
    const std::string path = folder + "/" + name + ".art";
    readArt(path, creature, likeness);
    if (likeness.creature.empty()) {
        readPoses(folder + "/" + name + "-poses.art", anchors, creature);
        return creature;
    }
    // Moving like the other creature: its recipes, and its parts where this
    // one draws none of its own, in this one's colours.
    const Creature model = readCreature(folder, likeness.creature, anchors);
    for (const auto& [partName, part] : model.parts) {
        // emplace() fails where this creature draws the part itself, so its own version wins. Only
        // borrowed parts need their inks checked, as its own passed that in readArt().
        if (creature.parts.emplace(partName, part).second) {
            for (const auto& row : part.rows) {
                for (char c : row) {
                    if (c != '.' && !creature.inks.count(c))
                        throw Failure(path + ": ink '" + std::string(1, c) + "' of " + likeness.creature +
                                      "'s part " + partName + " is in no palette");
                }
            }
        }
    }
    // Checked only now because an added part may be one borrowed from the model.
    for (const Layer& layer : likeness.additions) {
        if (!creature.parts.count(layer.part))
            throw Failure(path + ": no part " + layer.part + " to add");
    }
    // Only recipes and parts cross over; the model's scale, row count and coverage are not taken.
    creature.recipes = model.recipes;
    for (auto& [key, recipe] : creature.recipes) {
        // Finds the first layer whose part name starts with "head.". A recipe without one gives
        // end(), so the additions then go last.
        const auto head = std::find_if(recipe.layers.begin(), recipe.layers.end(),
                                       [](const Layer& layer) { return layer.part.rfind("head.", 0) == 0; });
        recipe.layers.insert(head, likeness.additions.begin(), likeness.additions.end());
    }
    // The poses were not read for this creature, so a row count left at 0 is filled in here from
    // the last anchor.
    if (creature.rows == 0)
        creature.rows = anchors.rbegin()->first / columns + 1;
    return creature;
}
