#pragma once

#include "cat/sprites/OverlayPixel.h"
#include "shell/WardrobeCases.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// What the wardrobe cases mean: coat titles and kinds, the hat a coat
// imposes, the hats' seasons, and the overlay look-ups by frame key
// (FrameKey.h). An overlay look-up gives an empty list where there is nothing
// to draw or erase for that key.

// The coat's Russian display name.
QString title(CatSkin skin);
// The three dragons: sheets of their own, no colour swap, hat, neck item or scarf.
bool isDragon(CatSkin skin);
// The hat a coat imposes over the user's pick: the witch's hat for the witch,
// no hat for a dragon; no value lets the pick stand.
std::optional<CatHat> forcedHat(CatSkin skin);

// Whether the hat may be worn on that local date: the pumpkin from 15 October
// to 10 November, the Santa hat from 20 December to 10 January, the others
// always. An invalid date is in no season.
bool isAvailable(CatHat hat, QDate date);
// The hat's overlay; none has no table.
std::span<const OverlayPixel> pixels(CatHat hat, int key);
// The sheet pixels the hat hides, cleared before it is drawn; only the
// pumpkin, witch, Santa and beanie hats hide any.
std::span<const OverlayPixel> erase(CatHat hat, int key);
// The hat overlay's colours (0xRRGGBB) by palette index; entry 0 is never
// drawn; none has no colours.
std::span<const std::uint32_t> palette(CatHat hat);

// Collar and bow tie sit on the neck (a scarf hides them); glasses on the face.
bool onNeck(CatNeck neck);
std::span<const OverlayPixel> pixels(CatNeck neck, int key);
// The one palette of every neck item.
std::span<const std::uint32_t> palette(CatNeck neck);

// The beds offered to the user, in shop order; the dragons' hoard is not sold.
inline constexpr std::array<CatBed, 4> catBedShop{CatBed::none, CatBed::box, CatBed::pillow, CatBed::house};
