// Expands the wardrobe overlay tables at build time: every hat and pair of
// glasses is a small picture placed on each sheet cell at the cell's head
// anchor, and the tables that follow the cat art's outline are read as
// literal pixel lists. Writes one C++ file of constant data that defines the
// tables declared in cat/sprites/OverlayTables.h.
//
//   overlay-tables --anchors <file> --overlays <file> [--fitted <file>]...
//                  --output <file>

#include "OverlaySource.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int maxIndex = 63; // six bits above x and y in a 16-bit pixel

// "table <Namespace::name>" followed by "<key>: x,y,index x,y,index ..." lines.
void readFitted(const std::string& path, const Anchors& anchors, const std::vector<std::string>& declared,
                std::map<std::string, Table>& tables)
{
    Lines lines(path);
    Table* table = nullptr;
    while (!lines.atEnd()) {
        const std::string line = lines.take();
        const auto w = words(line);
        if (w[0] == "table") {
            if (w.size() != 2 || std::find(declared.begin(), declared.end(), w[1]) == declared.end())
                throw lines.failure("'" + line + "' names no table declared as fitted");
            if (tables.count(w[1]))
                throw lines.failure(w[1] + " is given twice");
            table = &tables[w[1]];
            continue;
        }
        if (!table)
            throw lines.failure("pixels before the first 'table' line");
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            throw lines.failure("expected '<key>: x,y,index ...'");
        const int key = lines.number(line.substr(0, colon));
        if (!anchors.count(key))
            throw lines.failure("key " + std::to_string(key) + " is not a cell that wears overlays");
        Pixels& pixels = (*table)[key];
        if (!pixels.empty())
            throw lines.failure("key " + std::to_string(key) + " is given twice");
        std::set<std::pair<int, int>> taken;
        for (const auto& item : words(line.substr(colon + 1))) {
            const auto parts = split(item, ',');
            if (parts.size() != 3)
                throw lines.failure("expected x,y,index: '" + item + "'");
            const int x = lines.number(parts[0]);
            const int y = lines.number(parts[1]);
            const int index = lines.number(parts[2]);
            if (x < 0 || x >= cellSize || y < 0 || y >= cellSize || index < 0 || index > maxIndex)
                throw lines.failure("pixel '" + item + "' is outside the cell or the palette");
            if (!taken.insert({x, y}).second)
                throw lines.failure("pixel '" + item + "' repeats a position");
            pixels.push_back(pack(x, y, index));
        }
        if (pixels.empty())
            throw lines.failure("key " + std::to_string(key) + " has no pixels");
    }
}

void writeTable(std::ostream& out, const std::string& name, const Table& table)
{
    const auto at = name.find("::");
    const std::string space = name.substr(0, at);
    const std::string member = name.substr(at + 2);
    if (table.empty()) {
        out << "namespace " << space << " {\nconstinit const OverlayTable " << member << "{};\n}\n\n";
        return;
    }
    const std::string id = space + "_" + member;
    out << "namespace {\nconstexpr OverlayPixel " << id << "_pixels[] = {";
    int count = 0;
    for (const auto& [key, pixels] : table) {
        for (std::uint16_t pixel : pixels)
            out << (count++ % 12 == 0 ? "\n    " : " ") << "{" << pixel << "},";
    }
    out << "\n};\n";
    // starts[key] .. starts[key + 1] is the entry of a key; equal bounds: no entry.
    out << "constexpr std::uint32_t " << id << "_starts[] = {";
    const int lastKey = table.rbegin()->first;
    std::uint32_t start = 0;
    for (int key = 0; key <= lastKey + 1; ++key) {
        out << (key % 16 == 0 ? "\n    " : " ") << start << ",";
        if (const auto entry = table.find(key); entry != table.end())
            start += std::uint32_t(entry->second.size());
    }
    out << "\n};\n} // namespace\n";
    out << "namespace " << space << " {\nconstinit const OverlayTable " << member << "{" << id << "_pixels, "
        << id << "_starts};\n}\n\n";
}

int run(int argc, char* argv[])
{
    std::string anchorsPath, overlaysPath, outputPath;
    std::vector<std::string> fittedPaths;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--anchors")
            anchorsPath = argv[i + 1];
        else if (option == "--overlays")
            overlaysPath = argv[i + 1];
        else if (option == "--fitted")
            fittedPaths.push_back(argv[i + 1]);
        else if (option == "--output")
            outputPath = argv[i + 1];
        else
            throw Failure("unknown option " + option);
    }
    if (argc % 2 == 0 || anchorsPath.empty() || overlaysPath.empty() || outputPath.empty())
        throw Failure("usage: overlay-tables --anchors <file> --overlays <file> [--fitted <file>]... "
                      "--output <file>");

    const Anchors anchors = readAnchors(anchorsPath);
    const Source source = readOverlays(overlaysPath, anchors);
    std::map<std::string, Table> fitted;
    for (const auto& path : fittedPaths)
        readFitted(path, anchors, source.fitted, fitted);

    std::ostringstream out;
    out << "// Generated by tools/overlay-tables from resources/sprites. Do not edit.\n\n"
           "#include \"cat/sprites/OverlayTables.h\"\n\n"
           "#include <cstdint>\n\n";
    for (const Overlay& overlay : source.overlays)
        writeTable(out, overlay.table, expand(overlay, anchors));
    for (const auto& name : source.fitted)
        writeTable(out, name, fitted[name]);
    std::ofstream file(outputPath);
    file << out.str();
    if (!file.flush())
        throw Failure(outputPath + ": cannot be written");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) { return runTool("overlay-tables", run, argc, argv); }
