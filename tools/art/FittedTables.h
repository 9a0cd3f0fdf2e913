#pragma once

// The wardrobe tables that follow the drawn cat: what each hat erases of its
// ears (all of the head around the pumpkin), and the collar, bow tie and
// scarf laid across the neck. Written in the fitted format that
// tools/overlay-tables reads (resources/sprites/README.md).

#include "CellArt.h"

#include <iosfwd>
#include <map>
#include <string>

using FittedTables = std::map<std::string, Table>;

// Fails when a cell the coverage asks for gets no pixels or more than its
// table allows.
FittedTables fitTables(const std::map<int, CellArt>& cells, const Source& overlays, const Anchors& anchors,
                       const Coverage& coverage);

// The cells a hat leaves ears sticking out of without erasing them, by table.
std::map<std::string, std::set<int>> uncoveredEars(const std::map<int, CellArt>& cells, const Source& overlays,
                                                  const Anchors& anchors, const FittedTables& tables);

void writeFitted(std::ostream& out, const FittedTables& tables);
