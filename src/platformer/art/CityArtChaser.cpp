/*
 * Draws the chaser from text: one character stands for one pixel, and the palette gives its
 * colour. The rows and the palette are compile-time constants private to this source, and chaser()
 * is the one way to the finished sprite. To change the picture, edit the characters; to recolour
 * it, edit the palette, which changes every pixel drawn with that letter. Rows must stay 64
 * characters long and 50 in number to keep the size the header gives.
 */
#include "platformer/art/CityArt.h"

namespace {

// The villain's machine, facing right: the hooded rider in round glasses, a
// hand on the stick, sits in a huge red vacuum cleaner that glares ahead with
// cartoon eyes under angry brows; the hose runs down the front to the floor
// nozzle. The wheels stand where the chase and the boss fights light their
// thruster flames; the last row is left for them.
// clang-format off
constexpr std::array<std::string_view, 50> chaserRows{
    "................................................................",
    "................................................................",
    ".....KKKKKK.....................................................",
    "...KKbbbbbKKKKKKKKKKKKK.........................................",
    "...KbbbbbbWWwbbbbbbbbbbKK.......................................",
    "..KbbbbbWwbbbbbbBBBBBBBBbKK.....................................",
    "..KbbbbbbbbbbbBBBBBsssBBBBbK....................................",
    "..KbbwbbbbbbbKKKKKsKKKKKsBBbK...................................",
    "..KbbbbbbbbKKKgggKKKgggKssBbK...................................",
    "..KbbbbbbbbbBKgWgKsKgWgKsssBK...................................",
    "...KbbbbbbbbBKgggKsKgggKsssBK...................................",
    "....KbbbbbbbBKKKKKsKKKKKsssBbKK..KKK............................",
    "....KbbbbbbbBBsssssssssssssBbbbKKsssK...........................",
    "....KbbbbbbbbBBssssssssKsssKKKKKKsssK...........................",
    "....KbbbbbbbbbBBsssKKKKsssKbbbbbbKmK............................",
    "....KbbbbbbbbbbBBsssssssBbKbbbbbKKmK............................",
    "....KbbbbbbbbbbbbBBBBBBbbbKbbbbK.KmK............................",
    "....KbbbbbbbbbbbbbbbbbbbbbKKKKKK.KmK............................",
    ".....KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...............",
    "....KKKRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRKKK............",
    "...KRRRRWWWWWWWWRRRRRRRRRRRRRRRRKKRRRRRRRRRRRRRRRRRKK...........",
    "..KRRWWRRRRRRRRRRRRRRRRRRRRRRRRRRKKKRRRRRRRRRRRRRKKKRK..........",
    "..KRRRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrKKKKrrrrrrrKKKKRRRRK.........",
    "..KRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrKKwwKKKKrrrKKKKwwKKRRRK........",
    ".KRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrKwwwwwKKKrKKKwwwwwKrRRRK.......",
    ".KRrdrdrdrrrrrrrrrrrrrrrrrrrrrrrKwwwwwwwwKrKwwwwwwwwKrRRK.......",
    ".KrrdrdrdrrrrrrrrrrrrrrrrrrrrrrrKwwwwWKKwKrKwwwwWKKwKrrrK.......",
    ".KrrdrdrdrrrrrrrrrrrrrrrrrrrrrrrKwwwwKKKwKrKwwwwKKKwKrKKKK......",
    ".KrrdrdrdrrrrrrrrrrrrrrrrrrrrrrrKwwwwKKKwKrKwwwwKKKwKrKdKK......",
    ".KrrdrdrdrrrrrrrrrrrrrrrrrrrrrrrKwwwwwKwwKrKwwwwwKwwKKKdKmK.....",
    ".KrrdrdrdrrrrrrrrrrrrrrrrrrrrrrrrKwwwwwwKrrrKwwwwwwKrKKdKmmK....",
    ".KrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrKKwwwwKKrrrKKwwwwKKrKKdKmmmK...",
    ".KrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrKKKKrrrrrrrKKKKrrrrKdKmmmK...",
    ".KddddddddddddddddddddddddddddddddddddddddddddddddddddKKKmmmmK..",
    ".KddddddddddddddddddddddddddddddddddddddddddddddddddddddKmmmmK..",
    ".KrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrKKmmmK..",
    "..KrryrrrrryrrrrryrrrrryrrrrryrrrrryrrrrryrrrrryrrrrrrrK.KmmmK..",
    "..KrrrrrrrrrrrrKKKrrrrrrrrrKKKrrrrrrrrrKKKrrrrrrrrrrrrK..KmmmmK.",
    "..KrrrrrrrrrrrKdddKrrrrrrrKdddKrrrrrrrKdddKrrrrrrrrrrK...KmmmmK.",
    "...KrrrrrrrrrKdddddKrrrrrKdddddKrrrrrKdddddKrrrrrrrrK.....KmmmK.",
    "....KKKrrrrrrKddmddKrrrrrKddmddKrrrrrKddmddKrrrrrKKK......KmmmK.",
    ".......KKKKKKKdddddKKKKKKKdddddKKKKKKKdddddKKKKKK.........KmmmK.",
    "..............KdddK.......KdddK.......KdddK...............KmmmK.",
    "...............KKK.........KKK.........KKK..............KKKKKKK.",
    "......................................................KKmmmmmmKK",
    "......................................................KmmmmmmmmK",
    "....................................................KKmmmmmmmmmK",
    "....................................................KmmmmmmmmmmK",
    "....................................................KddddddddddK",
    "................................................................",
};
// clang-format on

constexpr std::array<PixelInk, 12> chaserPalette{{{'K', CityArt::outline},
                                                  {'r', 0xC83C46},
                                                  {'R', 0xE05A5A},
                                                  {'d', 0x5A5A64},
                                                  {'m', 0x8C8C9C},
                                                  {'b', 0x3C5A96},
                                                  {'B', 0x6EA0DC},
                                                  {'W', 0xFAFAFA},
                                                  {'w', 0xF0F0F0},
                                                  {'s', 0xF0C8AA},
                                                  {'g', 0xC8C8D2},
                                                  {'y', 0xF8D878}}};

} // namespace

// The array sizes are written out by hand and must follow any edit. One row more than 50, or one
// ink more than 12, doesn't compile, but one fewer does: the missing entry is then an empty row or
// a zeroed ink. A new letter in the rows needs its own ink in the palette; the dot has none, as it
// marks the background.
const PixelSprite& CityArt::chaser()
{
    // The constructor runs the first time control gets here, and later calls skip it, so asking
    // for the sprite every frame costs no redraw. Both tables are constant-initialized, so they
    // are ready even if that first call comes while other globals are still being set up. As an
    // example of the mapping, the row at index 2 has five dots and then six K, which puts outline
    // colour in columns 5 to 10.
    static const PixelSprite sprite(chaserRows, chaserPalette);
    // The reference stays valid until the program's statics are destroyed, so callers may keep it.
    // It is const and shared by all of them: a caller that wants a changed picture has to work on
    // a copy.
    return sprite;
}
