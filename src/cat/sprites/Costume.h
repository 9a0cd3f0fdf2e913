#pragma once

#include "cat/sprites/OverlayPixel.h"
#include "shell/WardrobeCases.h"

#include <QPoint>

#include <span>
#include <vector>

class SheetCanvas;
class SheetGrid;
struct SpriteTables;

// The hero, the witch and the guardian wear costumes painted over their
// recoloured sheet.
bool hasCostume(CatSkin skin);

// Paints the coat's costume into `sheet` (already colour-swapped), placing it
// by `before`, the same sheet before the swap: boots and a mask for the hero,
// a cape from the collar for the witch and the guardian, new eyes for all
// three. A coat without a costume paints nothing. The sheet's top row of
// cells is the cat sheet's row `firstRow`: the tables are looked up by that.
void paintCostume(CatSkin skin, SheetCanvas& sheet, const SheetGrid& before, const SpriteTables& tables,
                  int firstRow = 0);

// The pupils a glasses overlay frames: every grid pixel off the glasses whose
// four neighbours are all on them, inside the cell's border, in order of y
// then x. Side views have one, front views two.
std::vector<QPoint> eyeCentres(std::span<const OverlayPixel> glasses);
