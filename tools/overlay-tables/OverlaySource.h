#pragma once

// Reading the wardrobe overlay sources (resources/sprites): the head anchors
// and the overlay pictures with their placements, and expanding a picture
// onto every anchored cell. Shared by the build-time tools that write the
// overlay tables and draw the cat art.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

constexpr int cellSize = 32;
constexpr int columns = 8;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An anchor or an offset on the grid of a cell, y down.
struct Point {
    int x = 0;
    int y = 0;
};

// The lines of one input file without comments and blank lines.
class Lines {
public:
    explicit Lines(const std::string& path);

    bool atEnd() const { return m_next == m_lines.size(); }
    const std::string& peek() const { return m_lines[m_next].text; }
    const std::string& take() { return m_lines[m_next++].text; }

    // A failure at the line taken last.
    Failure failure(const std::string& message) const;
    int number(const std::string& text) const;

private:
    struct Line {
        int number;
        std::string text;
    };
    std::string m_path;
    std::vector<Line> m_lines;
    std::size_t m_next = 0;
};

std::vector<std::string> split(const std::string& text, char separator);
std::vector<std::string> words(const std::string& text);

// The head anchor of every cell that wears overlays, by frame key.
using Anchors = std::map<int, Point>;

Anchors readAnchors(const std::string& path);

using Picture = std::vector<std::string>;

struct Placement {
    Point side;
    std::optional<Point> front;
    std::set<int> frontRows;
    std::set<int> skipRows;
    std::map<int, Point> cells; // by frame key
};

struct Overlay {
    std::string table;
    Picture side;
    Picture front;
    Placement placement;
};

using Pixels = std::vector<std::uint16_t>;
using Table = std::map<int, Pixels>; // by frame key

inline std::uint16_t pack(int x, int y, int index) { return std::uint16_t(x | y << 5 | index << 10); }

struct Source {
    std::vector<Overlay> overlays;
    std::vector<std::string> fitted; // declared tables filled from the art
};

Source readOverlays(const std::string& path, const Anchors& anchors);

// The overlay's picture placed on every anchored cell, cut at the cell edge.
Table expand(const Overlay& overlay, const Anchors& anchors);

// A build tool's main: runs its body and turns a Failure into "<tool>: <why>"
// on the error output and exit status 1, which stops the build.
int runTool(const char* tool, int (*body)(int, char*[]), int argc, char* argv[]);
