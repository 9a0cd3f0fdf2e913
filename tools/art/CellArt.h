#pragma once

// One sheet cell composed from its recipe: the ink of every art pixel and
// what the fitted overlays need to know of it (where the head, its ears and
// its neck are).

#include "ArtSource.h"

#include <array>
#include <optional>
#include <vector>

struct CellArt {
    static constexpr int size = cellSize;
    static constexpr char empty = '.';

    int key = 0;
    std::array<char, size * size> ink;
    std::array<bool, size * size> head{}; // drawn by a head part
    std::array<bool, size * size> ear{};  // an ear of the head
    std::array<bool, size * size> fur{};  // solid and not in the outline's colour
    std::optional<Point> neck;            // the middle of the neck, where collars sit
    bool facesViewer = false;
    bool scarfStrip = false;

    CellArt() { ink.fill(empty); }

    static bool inside(int x, int y) { return x >= 0 && x < size && y >= 0 && y < size; }
    char at(int x, int y) const { return inside(x, y) ? ink[y * size + x] : empty; }
    bool solid(int x, int y) const { return at(x, y) != empty; }
    bool isHead(int x, int y) const { return inside(x, y) && head[y * size + x]; }
    bool isEar(int x, int y) const { return inside(x, y) && ear[y * size + x]; }
    bool isFur(int x, int y) const { return inside(x, y) && fur[y * size + x]; }
};

// Where the recipe's places resolve in a cell: its head anchor and, when it
// wears glasses, their eye centres (the left one first).
struct CellGuides {
    Point anchor;
    std::vector<Point> eyes;
};

// Lays the recipe's parts on an empty cell, back to front, and closes the
// outline where a solid pixel meets the empty background.
CellArt compose(const Creature& creature, const Recipe& recipe, const CellGuides& guides);
