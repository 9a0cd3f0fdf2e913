/*
 * Stores each bed's picture as character rows at compile time and looks up its rows, colours and
 * lowering by CatBed. A bed's back and front share one palette and one bottom line, so a front
 * with fewer rows covers the lowest rows of its back. The four functions read the same table
 * through bedOf(), and the spans they return stay valid because the arrays live for the whole
 * program.
 */
#include "cat/views/BedArt.h"

#include <algorithm>
#include <array>

namespace {

// Stacks blocks of rows from top to bottom in argument order. The result is as long as the parts
// together: 8 roof, 7 doorway and 1 floor rows give 16.
template <std::size_t... N> constexpr auto joined(const std::array<std::string_view, N>&... parts)
{
    std::array<std::string_view, (N + ...)> rows{};
    // Each copy returns the end of what it wrote, where the next part starts; the comma fold runs
    // the copies left to right.
    auto at = rows.begin();
    ((at = std::copy(parts.begin(), parts.end(), at)), ...);
    return rows;
}

constexpr std::array<std::string_view, 8> boxBack{
    ".KK......................KK.", "KLLK....................KLLK", ".KLbK..................KbLK.",
    "..KbbKKKKKKKKKKKKKKKKKKbbK..", "...KbbbbbbbbbbbbbbbbbbbbK...", "...KbbbbbbbbbbbbbbbbbbbbK...",
    "...KbbbbbbbbbbbbbbbbbbbbK...", "...KKKKKKKKKKKKKKKKKKKKKK...",
};
// Lands on the last three of the back's eight rows, so it hides the lowest part of a cat lying in
// the box.
constexpr std::array<std::string_view, 3> boxFront{
    "...KLLLLLLLLLLLLLLLLLLLLK...",
    "...KBBBBBBBBBBDDBBBBBBBbK...",
    "...KKKKKKKKKKKKKKKKKKKKKK...",
};
constexpr std::array<PixelInk, 5> boxPalette{{
    {'K', 0x222034},
    {'B', 0xC48C50},
    {'b', 0xA06C3A},
    {'D', 0x78502C},
    {'L', 0xDEB074},
}};

constexpr std::array<std::string_view, 6> pillowBack{
    "....KKKKKKKKKKKKKKKKKKKK....", "..KKHHHHHHHHHHHHHHHHHHHHKK..", ".KPPPPPPPPPPPPPPPPPPPPPPPPK.",
    ".KPPPPPPPPPPPPPPPPPPPPPPPPK.", ".KppppppppppppppppppppppppK.", "..KKKKKKKKKKKKKKKKKKKKKKKK..",
};
constexpr std::array<std::string_view, 3> pillowFront{
    ".KPPPPPPPPPPPPPPPPPPPPPPPPK.",
    ".KppppppppppppSppppppppppK..",
    "..KKKKKKKKKKKKKKKKKKKKKKKK..",
};
constexpr std::array<PixelInk, 5> pillowPalette{{
    {'K', 0x222034},
    {'P', 0x7896D2},
    {'p', 0x5A74B4},
    {'H', 0xAAC4F0},
    {'S', 0xFADC5A},
}};

// The house's two layers share the roof and the floor; the back layer fills
// the doorway, the front leaves it open so the cat shows through.
constexpr std::array<std::string_view, 8> houseRoof{
    "...........KKKK.............", ".........KKRRRRKK...........", ".......KKRRRRRRRRKK.........",
    ".....KKRRRRRRRRRRRRKK.......", "...KKRRRRRRRRRRRRRRRRKK.....", ".KKRRRRRRRRRRRRRRRRRRRRKK...",
    "KrrrrrrrrrrrrrrrrrrrrrrrrK..", ".KWWWWWWWWWWWWWWWWWWWWWWK...",
};
constexpr std::array<std::string_view, 7> houseDoorway{
    ".KWWWWDDDDDDDDDDDDDDWWWWK...", ".KWWWDDDDDDDDDDDDDDDDWWWK...", ".KWWWDDDDDDDDDDDDDDDDWWWK...",
    ".KWWWDDDDDDDDDDDDDDDDWWWK...", ".KwWWDDDDDDDDDDDDDDDDWWwK...", ".KwWWDDDDDDDDDDDDDDDDWWwK...",
    ".KwwWDDDDDDDDDDDDDDDDWwwK...",
};
constexpr std::array<std::string_view, 7> houseDoorFrame{
    ".KWWWW..............WWWWK...", ".KWWW................WWWK...", ".KWWW................WWWK...",
    ".KWWW................WWWK...", ".KwWW................WWwK...", ".KwWW................WWwK...",
    ".KwwW................WwwK...",
};
constexpr std::array<std::string_view, 1> houseFloor{".KKKKKKKKKKKKKKKKKKKKKKKK..."};
constexpr auto houseBack = joined(houseRoof, houseDoorway, houseFloor);
// Has as many rows as houseBack, so on one bottom line the two coincide square for square outside
// the doorway.
constexpr auto houseFront = joined(houseRoof, houseDoorFrame, houseFloor);
// 'Y' is part of the house's colours though no row uses it.
constexpr std::array<PixelInk, 7> housePalette{{
    {'K', 0x222034},
    {'R', 0xC43C34},
    {'r', 0x962824},
    {'W', 0xE8CEA0},
    {'w', 0xC8AA7C},
    {'D', 0x1E1A28},
    {'Y', 0xFAD25A},
}};

constexpr std::array<std::string_view, 7> hoardBack{
    "...........KKKKKK...........", ".........KKGGYGGGKK.........", ".......KKGGgGGYGGgGKK.......",
    ".....KKGGYGGgGGGGYGGgKK.....", "...KKGgGGGYGGgGGYGGGgGGKK...", ".KKGGGYGgGGGGYGGgGGGYGgGGKK.",
    "KggggggggggggggggggggggggggK",
};
constexpr std::array<std::string_view, 3> hoardFront{
    "..KKGYKK..KKGGKK...KKYGKK...",
    ".KGGGGGgGGYGGGGGgGGGGYGGgGK.",
    "KggggggggggggggggggggggggggK",
};
constexpr std::array<PixelInk, 4> hoardPalette{{
    {'K', 0x3A2410},
    {'G', 0xF8C838},
    {'g', 0xC88A20},
    {'Y', 0xFFF0A0},
}};

struct Bed {
    PixelRows back;
    PixelRows front;
    PixelInks palette;
    // Counted in squares, positive downwards: on the 2-point grid 1 puts a bed 2 points lower and
    // -1 puts the house 2 points higher.
    int lowering = 0;
};

// By case order of CatBed.
constexpr std::array<Bed, caseCount<CatBed>()> beds{{
    {},
    {boxBack, boxFront, boxPalette, 1},
    {pillowBack, pillowFront, pillowPalette, 1},
    {houseBack, houseFront, housePalette, -1},
    {hoardBack, hoardFront, hoardPalette, 1},
}};

// The enum value is the index and is not range-checked, so a new case needs its entry at the same
// position in beds. Too many entries fail to compile, but a missing one leaves an empty bed at the
// end.
const Bed& bedOf(CatBed bed)
{
    return beds[std::size_t(bed)];
}

} // namespace

PixelRows backRows(CatBed bed)
{
    return bedOf(bed).back;
}

PixelRows frontRows(CatBed bed)
{
    return bedOf(bed).front;
}

PixelInks palette(CatBed bed)
{
    return bedOf(bed).palette;
}

int lowering(CatBed bed)
{
    return bedOf(bed).lowering;
}
