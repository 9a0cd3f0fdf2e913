#pragma once

// The art source of one creature (resources/art): its inks and palettes, the
// parts drawn as character rows, and the recipe of every sheet cell that says
// which parts are laid on it, back to front, and where. README.md there
// describes the format.

#include "OverlaySource.h"

#include <QRgb>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a character of the art means besides its colour.
struct Ink {
    // An outline pixel that gives way: it is drawn only where no solid pixel
    // of an earlier part lies, so parts laid over each other merge.
    bool line = false;
    // Part of an ear: what a hat may have to erase.
    bool ear = false;
};

struct Palette {
    std::string name;
    std::map<char, QRgb> colours;
};

struct Part {
    std::string name;
    Point pin;                 // the point of the rows that a recipe places
    std::vector<std::string> rows;
    std::optional<Point> neck; // heads: where the neck items sit, in the rows' grid
    bool facesViewer = false;  // heads: the wide bow tie
};

// Where a layer's pin goes: a point of the cell, or an offset from the cell's
// eye (the glasses' eye centre) or from its head anchor.
struct Place {
    enum class From { cell, eye, anchor };
    From from = From::cell;
    Point at;
};

struct Layer {
    std::string part;
    Place place;
};

struct Recipe {
    int row = 0;
    int col = 0;
    std::vector<Layer> layers;
    std::optional<Place> neck; // where the neck is when the head's own neck is hidden
    bool scarfStrip = false;   // the scarf hangs down the body instead of around the neck
};

// The fitted tables each cell wears: tables named here cover every anchored
// cell but those listed under "without", or only those listed under "with".
struct Coverage {
    std::map<std::string, std::set<int>> without; // by table, frame keys
    std::map<std::string, std::set<int>> with;
};

struct Creature {
    std::string name;
    int scale = 1; // sheet pixels per art pixel
    int rows = 0;  // sheet rows of cells; 0 until read
    std::map<char, Ink> inks;
    std::vector<Palette> palettes;
    std::map<std::string, Part> parts;
    std::map<int, Recipe> recipes; // by frame key
    Coverage coverage;
};

// Reads <name>.art (inks, palettes, parts) and <name>-poses.art (recipes,
// coverage) from the art folder; every anchored cell needs a recipe and every
// recipe an anchored cell.
Creature readCreature(const std::string& folder, const std::string& name, const Anchors& anchors);
