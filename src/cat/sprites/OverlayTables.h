#pragma once

#include "cat/sprites/OverlayTable.h"

// The wardrobe overlay tables, keyed by frame key (FrameKey.h). Defined in a
// file generated at build time from resources/sprites: the hats and glasses
// are expanded from their pictures and the head anchors; the hat erase lists,
// the collar, the bow tie and the scarf follow the cat art's outline and come
// from the art (resources/sprites/README.md).

// The hats, palette indices as in palette(CatHat); the erase lists hold the
// cat's own pixels that a hat hides (index 0).
namespace HatTable {
extern const OverlayTable pumpkin, witch, santa, beanie, bow, crown;
extern const OverlayTable pumpkinErase, witchErase, santaErase, beanieErase;
} // namespace HatTable

// The neck and face items, all in the one neck palette.
namespace NeckTable {
extern const OverlayTable collar, bowtie, glasses, glassesBlack;
} // namespace NeckTable

// Index 1 is the scarf's red, 2 its dark shade. Looked up by scarfKey().
namespace ScarfTable {
extern const OverlayTable pixels;
} // namespace ScarfTable
