#pragma once

#include "cat/pixel/PixelArt.h"
#include "shell/WardrobeCases.h"

// The beds as pictures on the 2-point grid: a back layer drawn behind the cat
// and a front layer drawn over it while it lies in the bed. Every layer is
// 28 squares wide; a bed of none has no rows and no colours.

PixelRows backRows(CatBed bed);
PixelRows frontRows(CatBed bed);
PixelInks palette(CatBed bed);
// How many squares the bed stands below the cat's bottom line (the house
// stands above it).
int lowering(CatBed bed);
