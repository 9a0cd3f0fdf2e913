#pragma once

#include <string_view>
#include <vector>

// A level map is stored as sections joined left to right; a section is a
// list of equally wide character rows, one character a 16 × 16 cell.
using MapSection = std::vector<std::string_view>;
using MapSections = std::vector<MapSection>;
