/*
 * Parses two text inputs into checked data and turns each overlay picture into packed pixels per
 * cell. Lines strips and buffers a whole file, then hands lines out through a cursor that also
 * gives parse errors their line number. The anchors have to be read first, since readOverlays
 * checks cells and skipped rows against them and expand walks them to decide which cells get an
 * entry. The key row * columns + column ties anchors, placements and tables together. Bad input is
 * thrown as Failure, which runTool turns into an exit status.
 */
#include "OverlaySource.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

Lines::Lines(const std::string& path)
    : m_path(path)
{
    std::ifstream in(path);
    if (!in)
        throw Failure(path + ": cannot be read");
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        text = text.substr(0, text.find('#'));
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const auto last = text.find_last_not_of(" \t\r");
        // Keeps the number from the file, because skipped lines make the index in m_lines differ
        // from it. Leading blanks are gone too, so a picture row has to mark its empty left
        // columns with dots.
        m_lines.push_back({number, text.substr(first, last - first + 1)});
    }
}

Failure Lines::failure(const std::string& message) const
{
    // Before the first take there is no previous line, and m_next - 1 would wrap around, so 0 is
    // reported.
    const int number = m_next == 0 ? 0 : m_lines[m_next - 1].number;
    return Failure(m_path + ":" + std::to_string(number) + ": " + message);
}

int Lines::number(const std::string& text) const
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // stoi stops at the first character it can't use, so "12a" gives 12 with used at 2 of 3
        // and falls through to the failure. Text without digits and values too big for int arrive
        // there as well, through the logic_error they throw.
        if (used == text.size())
            return value;
    } catch (const std::logic_error&) {
    }
    throw failure("not a whole number: '" + text + "'");
}

// Empty fields between separators are kept, but one at the end is not: "3,,4" gives three parts
// and "3,4," gives two. Empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

Anchors readAnchors(const std::string& path)
{
    Anchors anchors;
    Lines lines(path);
    while (!lines.atEnd()) {
        const std::string line = lines.take();
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            throw lines.failure("expected 'row: x,y x,y ...'");
        const int row = lines.number(line.substr(0, colon));
        const auto points = words(line.substr(colon + 1));
        // At most eight points keeps every key inside its own row; a ninth would take the key of
        // the next row's first cell.
        if (row < 0 || points.empty() || points.size() > std::size_t(columns))
            throw lines.failure("a row of 1 to 8 anchors is expected");
        for (std::size_t col = 0; col < points.size(); ++col) {
            const auto xy = split(points[col], ',');
            if (xy.size() != 2)
                throw lines.failure("expected x,y: '" + points[col] + "'");
            // Row 2, column 3 becomes key 19. Every accepted row has a column 0, so a repeated row
            // already fails on its first point.
            const int key = row * columns + int(col);
            if (!anchors.emplace(key, Point{lines.number(xy[0]), lines.number(xy[1])}).second)
                throw lines.failure("row " + std::to_string(row) + " is given twice");
        }
    }
    return anchors;
}

namespace {

bool isPictureRow(const std::string& line)
{
    // '0' is left out, so a digit in a picture is an index from 1 to 9. The first line with any
    // other character ends the picture.
    return line.find_first_not_of(".123456789") == std::string::npos;
}

std::set<int> rowsOf(const Lines& lines, const std::vector<std::string>& items)
{
    std::set<int> rows;
    for (const auto& item : items) {
        const auto range = split(item, '-');
        if (range.size() == 1) {
            rows.insert(lines.number(range[0]));
        } else if (range.size() == 2) {
            // Both ends count: "2-4" adds 2, 3 and 4. A leading minus leaves an empty first part,
            // which number rejects.
            for (int row = lines.number(range[0]); row <= lines.number(range[1]); ++row)
                rows.insert(row);
        } else {
            throw lines.failure("expected a row or a range a-b: '" + item + "'");
        }
    }
    return rows;
}

bool anchoredRow(const Anchors& anchors, int row)
{
    // Finds the first key at or after the row's start and tests that it lies before the next row:
    // for row 2, from 16 up to but not including 24.
    const auto it = anchors.lower_bound(row * columns);
    return it != anchors.end() && it->first < (row + 1) * columns;
}

// "at <row>:<cols> <dx> <dy>"
void readCells(const Lines& lines, const Anchors& anchors, const std::vector<std::string>& w,
               Placement& placement)
{
    if (w.size() != 4)
        throw lines.failure("expected 'at <row>:<cols> <dx> <dy>'");
    const auto parts = split(w[1], ':');
    if (parts.size() != 2)
        throw lines.failure("expected <row>:<cols>, got '" + w[1] + "'");
    const int row = lines.number(parts[0]);
    std::vector<int> cols;
    if (parts[1] == "*") {
        for (int col = 0; col < columns; ++col) {
            if (anchors.count(row * columns + col))
                cols.push_back(col);
        }
    } else {
        for (const auto& col : split(parts[1], ','))
            cols.push_back(lines.number(col));
    }
    const Point offset{lines.number(w[2]), lines.number(w[3])};
    for (int col : cols) {
        const int key = row * columns + col;
        // The column range has to be tested as well as the key: column 8 of row 1 would give key
        // 16, which is row 2, column 0.
        if (col < 0 || col >= columns || !anchors.count(key))
            throw lines.failure("cell (" + parts[0] + "," + std::to_string(col) + ") has no head anchor");
        if (!placement.cells.emplace(key, offset).second)
            throw lines.failure("cell (" + parts[0] + "," + std::to_string(col) + ") is placed twice");
    }
}

void checkTableName(const Lines& lines, const std::string& name)
{
    // Needs exactly one "::" with text on both sides, so "Hats::" and "A::b::c" fail. The table
    // writer cuts the name there into namespace and member.
    const auto at = name.find("::");
    if (at == std::string::npos || at == 0 || at + 2 == name.size() ||
        name.find("::", at + 2) != std::string::npos)
        throw lines.failure("a table is named Namespace::name, got '" + name + "'");
}

} // namespace

Source readOverlays(const std::string& path, const Anchors& anchors)
{
    Source source;
    std::set<std::string> names;
    Lines lines(path);
    Overlay* overlay = nullptr;
    while (!lines.atEnd()) {
        const auto w = words(lines.take());
        const std::string& directive = w[0];
        if (directive == "overlay" || directive == "fitted") {
            if (w.size() != 2)
                throw lines.failure("expected '" + directive + " <Namespace::table>'");
            checkTableName(lines, w[1]);
            if (!names.insert(w[1]).second)
                throw lines.failure(w[1] + " is declared twice");
            if (directive == "fitted") {
                source.fitted.push_back(w[1]);
                // Placement and picture lines after a fitted table are then refused instead of
                // landing in the overlay before it.
                overlay = nullptr;
            } else {
                source.overlays.push_back({w[1], {}, {}, {}});
                // Growing the vector can move its elements, so the pointer is taken again after
                // each push_back.
                overlay = &source.overlays.back();
            }
            continue;
        }
        if (!overlay)
            throw lines.failure("'" + directive + "' outside an overlay");
        Placement& placement = overlay->placement;
        if (directive == "side" || directive == "front") {
            Picture& picture = directive == "side" ? overlay->side : overlay->front;
            if (w.size() != 1 || !picture.empty())
                throw lines.failure("one '" + directive + "' picture per overlay");
            while (!lines.atEnd() && isPictureRow(lines.peek()))
                picture.push_back(lines.take());
            if (picture.empty())
                throw lines.failure("the '" + directive + "' picture has no rows");
        } else if (directive == "offset" && w.size() == 3) {
            placement.side = {lines.number(w[1]), lines.number(w[2])};
        } else if (directive == "offset" && w.size() == 4 && w[1] == "front") {
            placement.front = Point{lines.number(w[2]), lines.number(w[3])};
        } else if (directive == "front-rows" && w.size() > 1) {
            placement.frontRows = rowsOf(lines, {w.begin() + 1, w.end()});
        } else if (directive == "skip-rows" && w.size() > 1) {
            placement.skipRows = rowsOf(lines, {w.begin() + 1, w.end()});
            for (int row : placement.skipRows) {
                if (!anchoredRow(anchors, row))
                    throw lines.failure("row " + std::to_string(row) + " has no head anchors");
            }
        } else if (directive == "at") {
            readCells(lines, anchors, w, placement);
        } else if (directive == "places-like" && w.size() == 2) {
            // The last element is the overlay being read, so leaving it out stops an overlay from
            // copying itself.
            const auto model = std::find_if(source.overlays.begin(), source.overlays.end() - 1,
                                             [&](const Overlay& earlier) { return earlier.table == w[1]; });
            if (model == source.overlays.end() - 1)
                throw lines.failure("no earlier overlay " + w[1]);
            // Replaces everything placed so far in this overlay. Later offset and row lines
            // override the copy, but an 'at' for a cell the model already placed fails as placed
            // twice.
            placement = model->placement;
        } else {
            throw lines.failure("unknown or malformed line '" + directive + "...'");
        }
    }
    // These checks wait until the end because an overlay's lines may come in any order.
    for (const Overlay& item : source.overlays) {
        if (item.side.empty())
            throw Failure(path + ": " + item.table + " has no side picture");
        if (item.front.empty() != item.placement.frontRows.empty())
            throw Failure(path + ": " + item.table + " needs both a front picture and its front-rows");
    }
    return source;
}

Table expand(const Overlay& overlay, const Anchors& anchors)
{
    const Placement& placement = overlay.placement;
    Table table;
    for (const auto& [key, anchor] : anchors) {
        const int row = key / columns;
        if (placement.skipRows.count(row))
            continue;
        const bool front = placement.frontRows.count(row) > 0;
        const Picture& picture = front ? overlay.front : overlay.side;
        // The most specific offset wins and they are never added up: the cell's own, then the
        // front one on front rows, then the side one.
        Point offset = front && placement.front ? *placement.front : placement.side;
        if (const auto cell = placement.cells.find(key); cell != placement.cells.end())
            offset = cell->second;
        Pixels& pixels = table[key];
        for (int j = 0; j < int(picture.size()); ++j) {
            for (int i = 0; i < int(picture[j].size()); ++i) {
                // With anchor (14,6) and offset (-3,-4), a '5' at i = 2, j = 1 lands on x = 13, y
                // = 3 and packs to 13 + 96 + 5120 = 5229.
                const int x = anchor.x + offset.x + i;
                const int y = anchor.y + offset.y + j;
                // Besides cutting the picture, the bounds keep x and y within the five bits each
                // has in pack; a larger x would spill into y.
                if (picture[j][i] != '.' && x >= 0 && x < cellSize && y >= 0 && y < cellSize)
                    pixels.push_back(pack(x, y, picture[j][i] - '0'));
            }
        }
        // Every entry in the result therefore has at least one pixel, and a skipped row has no
        // entry at all.
        if (pixels.empty())
            throw Failure(overlay.table + ": the picture falls outside cell key " + std::to_string(key));
    }
    return table;
}

// The body's own return value is passed on; exceptions other than Failure are not caught here.
int runTool(const char* tool, int (*body)(int, char*[]), int argc, char* argv[])
{
    try {
        return body(argc, argv);
    } catch (const Failure& failure) {
        std::cerr << tool << ": " << failure.what() << "\n";
        return 1;
    }
}
