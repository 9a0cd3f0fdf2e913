#pragma once

#include "cat/sprites/SpriteTables.h"
#include "shell/WardrobeCases.h"

#include <QImage>

// The coat's sheet made from the cat sheet: its fur colours swapped exactly
// on fully opaque pixels (palette(skin)), then its costume painted over.
// A coat without swaps gets the very image it was given. The result is in
// SheetGrid::format; a null image means the sheet could not be made.
// `sheet` may be a band of whole rows of cells cut from the cat sheet, its
// top the cat sheet's row `firstRow`: that band of the coat's sheet is made.
QImage recolor(CatSkin skin, const QImage& sheet, const SpriteTables& tables = {}, int firstRow = 0);
