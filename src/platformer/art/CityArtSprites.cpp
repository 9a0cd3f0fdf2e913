/*
 * Holds small sprites as text, one character per pixel, and turns them into PixelSprites through a
 * palette that maps characters to colours. An accessor builds its sprite or pair of frames in a
 * static local on the first call and returns a reference to it on later ones, so callers share one
 * object that lasts until the program ends. The dot appears in no palette and marks pixels without
 * a colour. A character used in the rows needs an entry in the palette passed with them, and rows
 * shared by several accessors take different colours from different palettes.
 */
#include "platformer/art/CityArt.h"

#include "games/art/GameArt.h"

#include <string>
#include <vector>

namespace {

using CityArt::outline;

// Rows made at run time (a frame that differs from another by a few pixels).
struct OwnedRows {
    // Owns the text because string_views cannot: they need characters that stay alive while
    // sprite() reads them.
    std::vector<std::string> rows;
    PixelSprite sprite(PixelInks palette) const
    {
        // These views last only until the return, and the owner is often a temporary, so
        // PixelSprite has to take what it needs from the rows in its constructor.
        const std::vector<std::string_view> views(rows.begin(), rows.end());
        return PixelSprite(PixelRows(views), palette);
    }
};

// clang-format off
constexpr std::array<std::string_view, 7> hookRows{
    "..KKKKK..",
    ".KmmmmmK.",
    "KmK...KmK",
    "KmK...KmK",
    "KmK...KmK",
    ".KmmmmmK.",
    "..KKKKK..",
};

// Also used row by row in snowvacRows, so a change here alters both machines, and a row added here
// must be listed there too.
constexpr std::array<std::string_view, 10> vacuumRows{
    ".....KKKKKK.....",
    "...KKrrrrrrKK...",
    "..KrrrrrrrrrrK..",
    ".KrrwwKrrrrrrrK.",
    ".KrrwwKrrrrrrrK.",
    "KrrrrrrrrrrrrrrK",
    "KddddddddddddddK",
    "KKKKKKKKKKKKKKKK",
    ".KgK........KgK.",
    "..K..........K..",
};

// The vacuum's rows under two rows of snow.
constexpr std::array<std::string_view, 12> snowvacRows{
    "....wwwwwwww....",
    "...wwWWWWWWww...",
    vacuumRows[0], vacuumRows[1], vacuumRows[2], vacuumRows[3], vacuumRows[4],
    vacuumRows[5], vacuumRows[6], vacuumRows[7], vacuumRows[8], vacuumRows[9],
};

// The spaces between the bars are dots, so whatever is drawn behind the cage stays visible. The
// drawing fills a 16 by 16 square, with two bare columns on either side.
constexpr std::array<std::string_view, 16> cageBarsRows{
    "..KKKKKKKKKKKK..",
    "..KyyyyyyyyyyK..",
    "..KKKKKKKKKKKK..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..K..K..K..K.K..",
    "..KKKKKKKKKKKK..",
    "..KyyyyyyyyyyK..",
    "..KKKKKKKKKKKK..",
};

constexpr std::array<std::string_view, 7> heartRows{
    ".KK.KK.",
    "KrrKrrK",
    "KrwrrrK",
    "KrrrrrK",
    ".KrrrK.",
    "..KrK..",
    "...K...",
};

// Face and edge share an 8 by 8 canvas and both span its full height. The edge is only four
// columns wide and centred, so the coin seems to turn on the spot.
constexpr std::array<std::string_view, 8> coinFaceRows{
    "..KKKK..",
    ".KyyyyK.",
    "KyYyyyyK",
    "KyYyKyyK",
    "KyYyKyyK",
    "KyyyyyyK",
    ".KyyyyK.",
    "..KKKK..",
};
constexpr std::array<std::string_view, 8> coinEdgeRows{
    "...KK...",
    "..KyyK..",
    "..KYyK..",
    "..KYyK..",
    "..KYyK..",
    "..KyyK..",
    "..KyyK..",
    "...KK...",
};

// The block is a frame around an opening of 12 columns by 11 rows, bare but for four glint pixels,
// so a figure drawn behind it shows through.
constexpr std::array<std::string_view, 16> kittenIceRows{
    "KKKKKKKKKKKKKKKK",
    "KbbbbbbbbbbbbbbK",
    "Kb............bK",
    "Kb.w..........bK",
    "Kb..w.........bK",
    "Kb............bK",
    "Kb............bK",
    "Kb...........wbK",
    "Kb..........w.bK",
    "Kb............bK",
    "Kb............bK",
    "Kb............bK",
    "Kb............bK",
    "KbbbbbbbbbbbbbbK",
    "KccccccccccccccK",
    "KKKKKKKKKKKKKKKK",
};

// The two bare rows at the bottom count towards the sprite's height of 14; the tip itself ends at
// row 11.
constexpr std::array<std::string_view, 14> icicleRows{
    "KKKKKK",
    "KwbbbK",
    "KwbbbK",
    ".KwbK.",
    ".KwbK.",
    ".KwbK.",
    ".KbbK.",
    "..Kb..",
    "..Kb..",
    "..Kb..",
    "..KK..",
    "..K...",
    "......",
    "......",
};

// The cells at (14, 1), (13, 2) and (12, 3) are bare here because the second frame draws a stick
// there. Moving the hat means moving those coordinates in snowman() as well.
constexpr std::array<std::string_view, 20> snowmanRows{
    ".....KKKKKK.....",
    ".....KrrrrK.....",
    "....KKKKKKKK....",
    ".....KwwwwK.....",
    "....KwKwwKwK....",
    "....KwwwwwwKooo.",
    "....KwKKKKwK....",
    ".....KwwwwK.....",
    "...KKwwwwwwKK...",
    "..KwwwwKwwwwwK..",
    ".KwwwwwwwwwwwwK.",
    ".KwwwwwKwwwwwwK.",
    ".KwwwwwwwwwwwwK.",
    ".KwwwwwKwwwwwwK.",
    "..KwwwwwwwwwwK..",
    "..KKwwwwwwwwKK..",
    ".KwwwwwwwwwwwwK.",
    ".KsssssssssssKK.",
    "..KKKKKKKKKKKK..",
    "................",
};

// The wing tips are at row 0 here and at row 7 in the other frame, while the body stays within
// rows 1 to 6 in both, so only the wings appear to beat.
constexpr std::array<std::string_view, 8> frostBatUpRows{
    "KK............KK",
    "KbK....KK....KbK",
    "KbbK..KwwK..KbbK",
    ".KbbKKwKwwKKbbK.",
    "..KbbbwwwwbbbK..",
    "...KKKwwwwKKK...",
    "......KKKK......",
    "................",
};
constexpr std::array<std::string_view, 8> frostBatDownRows{
    "................",
    ".......KK.......",
    "......KwwK......",
    "...KKKwKwwKKK...",
    "..KbbbwwwwbbbK..",
    ".KbbKKwwwwKKbbK.",
    "KbbK..KKKK..KbbK",
    "KK............KK",
};

// The six bare rows on top make the sprite 16 rows high with the bowl starting at row 6. Removing
// them would shift the bowl within the sprite.
constexpr std::array<std::string_view, 16> brazierRows{
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "KKKKKKKKKKKKKKKK",
    "KggggggggggggggK",
    ".KdddddddddddddK",
    "..KdddddddddddK.",
    "...KKKKKKKKKKK..",
    "......KddK......",
    "......KddK......",
    "......KddK......",
    "....KKKKKKKK....",
    "....KddddddK....",
};

// The eyes are single 'r' pixels beside dark ones, and the 's' patch in the chest is a separate
// colour from the ice, so both can be recoloured in golem() without touching these rows.
constexpr std::array<std::string_view, 22> golemRows{
    "......KKKKKKKK......",
    "....KKbbbbbbbbKK....",
    "...KbbwbbbbbbbbbK...",
    "..KbbwbbbbbbbbbbbK..",
    "..KbbKKbbbbKKbbbbK..",
    "..KbbKrbbbbKrbbbbK..",
    "..KbbbbbbbbbbbbbbK..",
    "...KbbKKKKKKKbbbK...",
    "KKKKbbbbbbbbbbbbKKKK",
    "KbbKbbsssssssbbbKbbK",
    "KbbKbsssssssssbbKbbK",
    "KbbKbsssssssssbbKbbK",
    "KbbKbbsssssssbbbKbbK",
    "KKKKbbbbbbbbbbbbKKKK",
    "...KbbbbbbbbbbbbK...",
    "...KbbbbbbbbbbbbK...",
    "...KbbbbKKKbbbbbK...",
    "...KbbbK...KbbbbK...",
    "...KbbbK...KbbbbK...",
    "..KbbbbK...KbbbbbK..",
    "..KKKKKK...KKKKKKK..",
    "....................",
};

// The capital letters repeat the white and orange sections in darker shades on the float's lowest
// row, to round it off. The last two rows are drawn without an outline.
constexpr std::array<std::string_view, 10> buoyRows{
    "....KKKKKKKKKKKKKKKKKKKKKKKK....",
    "..KKwwwwooooowwwwwooooowwwwwKK..",
    ".KwwwwwoooooowwwwwooooooowwwwwK.",
    "KwwwwwwoooooowwwwwoooooowwwwwwwK",
    "KwwwwwwoooooowwwwwoooooowwwwwwwK",
    "KWWWWWWOOOOOOWWWWWOOOOOOWWWWWWWK",
    ".KWWWWWOOOOOOWWWWWOOOOOOWWWWWWK.",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "....bbbb..bbbbbbbbbbbb..bbbb....",
    "......bb....bbbbbbbb....bb......",
};

// Beak and eye sit at the same pixels in both gull frames, (0, 4) and (4, 5), so the head holds
// still while the wings move.
constexpr std::array<std::string_view, 10> gullUpRows{
    ".....KKK....KKK.",
    "....KwwK...KwwK.",
    "...KwwK...KwwK..",
    "KKKKwwKKKKwwK...",
    "oKwwwwwwwwwwwKK.",
    ".KKwrwwwwwwwwwgK",
    "...KKggggggKKKK.",
    ".....KKKKKK.....",
    "................",
    "................",
};
constexpr std::array<std::string_view, 10> gullDownRows{
    "................",
    "................",
    "................",
    "KKKK.......KK...",
    "oKwwKKKKKKKwwKK.",
    ".KKwrwwwwwwwwwgK",
    "...KwwgggggwwKK.",
    "..KwwKKKKKKKwwK.",
    ".KwwK......KwwK.",
    ".KKK........KKK.",
};

constexpr std::array<std::string_view, 5> boltRows{
    "KKKK",
    "KggK",
    ".Kg.",
    ".Kg.",
    ".KK.",
};

// The stubs in the last row hang below the plank's lower edge at row 4, so the board itself is
// only five of the six rows.
constexpr std::array<std::string_view, 6> plankRows{
    "KKKKKKKKKKKKKKKK",
    "KwwwwwwWwwwwwwwK",
    "KwnwwwwwwwwwwnwK",
    "KWWWwwwwwWWWwwwK",
    "KKKKKKKKKKKKKKKK",
    ".Kd..........dK.",
};

constexpr std::array<std::string_view, 15> drillerRows{
    ".......KK.......",
    "......KmmK......",
    "......KmmK......",
    ".....KmMmmK.....",
    ".....KmmMmK.....",
    "...KKKKKKKKKK...",
    "..KyyyyyyyyyyK..",
    ".KyyyyyyyyyyyyK.",
    "KKKKKKKKKKKKKKKK",
    ".KgwwKgggggggK..",
    ".KgwKKgggggggK..",
    ".KggggggggggggK.",
    ".KKKKKKKKKKKKKK.",
    "..KdK.KdK.KdK...",
    "...K...K...K....",
};

// The face is made of 'y' pixels, a character the plain pumpkin's rows and palette do without.
constexpr std::array<std::string_view, 10> pumpkinRows{
    "......gg....",
    ".....g......",
    "..KKKKKKKK..",
    ".KoOoOOoOoK.",
    "KoOooOOooOoK",
    "KoOyOOOOyOoK",
    "KoOooyyooOoK",
    "KoOoOOOOoOoK",
    ".KoOoOOoOoK.",
    "..KKKKKKKK..",
};

constexpr std::array<std::string_view, 7> pumpkinPlainRows{
    ".....gg..",
    "..KKKKKK.",
    ".KoOoOoOK",
    "KoOoOoOoK",
    "KoOoOoOoK",
    ".KoOoOoK.",
    "..KKKKK..",
};

constexpr std::array<std::string_view, 7> starRows{
    ".....K.....",
    "....KyK....",
    "KKKKyyyKKKK",
    ".KyyyWyyyK.",
    "..KyyyyyK..",
    ".KyyK.KyyK.",
    ".KK.....KK.",
};

// The eyes are on row 4 in both bat frames. The wing tips go from row 1 here to row 9 in the other
// frame, which is why both need ten rows.
constexpr std::array<std::string_view, 10> batUpRows{
    "................",
    "K.....K..K.....K",
    "KK....KKKK....KK",
    "KbK..KbKKbK..KbK",
    "KbbKKbrbbrbKKbbK",
    ".KbbbbbbbbbbbbK.",
    "..KbK.KbbK.KbK..",
    "...K...KK...K...",
    "................",
    "................",
};
constexpr std::array<std::string_view, 10> batDownRows{
    "................",
    "................",
    "......K..K......",
    "......KKKK......",
    ".....KbrbrK.....",
    "...KKbbbbbbKK...",
    ".KKbbbbbbbbbbKK.",
    "KbbbK.KbbK.KbbbK",
    "KbK....KK....KbK",
    "K..............K",
};

constexpr std::array<std::string_view, 11> thornsRows{
    "...K....",
    "..KgK.K.",
    "K.KgKKgK",
    "KgKgggK.",
    ".KgGgKgK",
    "KgGgGggK",
    ".KgGgGK.",
    "KgGgGgGK",
    "KGgGgGgK",
    ".KGgGgK.",
    "..KKKK..",
};

// The cross fills the centre and the four sides, the other frame the centre and the four corners,
// so alternating them makes the spark twinkle over the whole 3 by 3 square.
constexpr std::array<std::string_view, 3> sparkCrossRows{
    ".W.",
    "WYW",
    ".W.",
};
constexpr std::array<std::string_view, 3> sparkSaltireRows{
    "Y.Y",
    ".W.",
    "Y.Y",
};

constexpr std::array<std::string_view, 10> sootRows{
    "....KKKK..KK....",
    "..KKssssKKssK...",
    ".KssssssssssssK.",
    "KssWKssssWKsssK.",
    "KsssssssssssssK.",
    ".KssssssssssssK.",
    "..KssKKssKKssK..",
    "...KK..KK..KK...",
    "................",
    "................",
};
// Starts one row lower than sootRows but keeps its feet on row 7, so the body sinks while the feet
// stay on the ground.
constexpr std::array<std::string_view, 10> sootSquashedRows{
    "................",
    "...KKK..KKKK....",
    ".KKsssKKssssKK..",
    "KsssWKssssWKssK.",
    "KsssssssssssssK.",
    "KsssssssssssssK.",
    ".KKssKKssKKssK..",
    "...KK..KK..KK...",
    "................",
    "................",
};

// The oven window is the block of 'b' pixels, 8 columns by 3 rows from (4, 6), which lets its
// colour be set apart from the body's.
constexpr std::array<std::string_view, 16> stoveRows{
    "..KKKKKKKKKKKK..",
    "..KggKggKggKgK..",
    "..KKKKKKKKKKKK..",
    ".KKKKKKKKKKKKKK.",
    ".KddddddddddddK.",
    ".KdKKKKKKKKKKdK.",
    ".KdKbbbbbbbbKdK.",
    ".KdKbbbbbbbbKdK.",
    ".KdKbbbbbbbbKdK.",
    ".KdKKKKKKKKKKdK.",
    ".KddddddddddddK.",
    ".KdhhdddddhhddK.",
    ".KddddddddddddK.",
    ".KKKKKKKKKKKKKK.",
    "..KK........KK..",
    "..KK........KK..",
};
// clang-format on

template <std::size_t N> using Palette = std::array<PixelInk, N>;

// Two frames drawn with one palette.
std::array<PixelSprite, 2> frames(PixelRows first, PixelRows second, PixelInks palette)
{
    // One palette serves both frames, so their colours cannot drift apart. Callers pass it as a
    // temporary, which lives until this call has built both sprites.
    return {PixelSprite(first, palette), PixelSprite(second, palette)};
}

// The rows with the characters at (column, row) replaced.
OwnedRows edited(PixelRows rows, std::initializer_list<std::pair<int, int>> cells, char symbol)
{
    // Works on a copy, so the constant rows stay as they are for the other frame.
    OwnedRows out{std::vector<std::string>(rows.begin(), rows.end())};
    // Neither index is checked: a cell has to lie inside the rows, with x counted from the left
    // and y from the top, both from 0.
    for (const auto& [x, y] : cells)
        out.rows[std::size_t(y)][std::size_t(x)] = symbol;
    return out;
}

} // namespace

namespace CityArt {

// The middle of the ring is made of dots, so the background shows through it. hookLit() uses the
// same rows, so swapping one for the other changes the colour and not the position.
const PixelSprite& hook()
{
    static const PixelSprite sprite(hookRows, Palette<2>{{{'K', outline}, {'m', 0xC8C8DC}}});
    return sprite;
}

const PixelSprite& hookLit()
{
    // The same ring with its metal in gold.
    static const PixelSprite sprite(hookRows, Palette<2>{{{'K', outline}, {'m', 0xF8D878}}});
    return sprite;
}

// The shape comes from GameArt, and only the colours are chosen here. A new character in those
// rows would need an entry in this palette as well; cucumber() and kitten() depend on GameArt in
// the same way.
const PixelSprite& fish()
{
    static const PixelSprite sprite(GameArt::fishRows,
                                    Palette<3>{{{'K', outline}, {'b', 0x5AB4F0}, {'w', 0xFAFAFA}}});
    return sprite;
}

const PixelSprite& vacuum()
{
    static const PixelSprite sprite(
        vacuumRows,
        Palette<5>{{{'K', outline}, {'r', 0xC83C46}, {'w', 0xFAFAFA}, {'d', 0x5A5A64}, {'g', 0x8C8C9C}}});
    return sprite;
}

const std::array<PixelSprite, 2>& pigeon()
{
    // The second frame's top row lifts the wing.
    static const std::array<PixelSprite, 2> sprites{
        PixelSprite(pigeonRows, pigeonPalette), [] {
            OwnedRows flap{std::vector<std::string>(pigeonRows.begin(), pigeonRows.end())};
            // Replaces the whole top row, so the text must be as long as the other rows, 16
            // characters.
            flap.rows[0] = ".....KKKKK......";
            return flap.sprite(pigeonPalette);
        }()};
    return sprites;
}

const PixelSprite& cucumber()
{
    static const PixelSprite sprite(GameArt::cucumberRows,
                                    Palette<3>{{{'K', outline}, {'g', 0x5AAA50}, {'G', 0x3C823C}}});
    return sprite;
}

const PixelSprite& cageBars()
{
    static const PixelSprite sprite(cageBarsRows, Palette<2>{{{'K', outline}, {'y', 0xC89040}}});
    return sprite;
}

const PixelSprite& kitten()
{
    static const PixelSprite sprite(GameArt::headRows,
                                    Palette<3>{{{'K', outline}, {'o', 0xE8BA80}, {'w', 0xFAE6E6}}});
    return sprite;
}

const PixelSprite& heart()
{
    static const PixelSprite sprite(heartRows,
                                    Palette<3>{{{'K', outline}, {'r', 0xF05A78}, {'w', 0xFAFAFA}}});
    return sprite;
}

const std::array<PixelSprite, 2>& coin()
{
    // 'K' is a dark brown here in place of the shared outline colour, which gives the coin a
    // softer edge. The same entry colours the slot in the middle of the face.
    static const std::array<PixelSprite, 2> sprites =
        frames(coinFaceRows, coinEdgeRows, Palette<3>{{{'K', 0x6A4A10}, {'y', 0xF8C838}, {'Y', 0xFFF0A0}}});
    return sprites;
}

const PixelSprite& kittenIce()
{
    static const PixelSprite sprite(
        kittenIceRows, Palette<4>{{{'K', 0x2C5C8C}, {'b', 0x8CC4EC}, {'w', 0xDCF4FF}, {'c', 0x4C88C0}}});
    return sprite;
}

// 'w' colours both the upper row of snow and the window of the machine beneath, because the rows
// come from the vacuum. Changing that entry changes the two together.
const PixelSprite& snowvac()
{
    // The vacuum's red body ('r') in icy blue.
    static const PixelSprite sprite(snowvacRows, Palette<6>{{{'K', outline},
                                                             {'r', 0x5C8CC8},
                                                             {'w', 0xFAFCFF},
                                                             {'W', 0xC8D8F0},
                                                             {'d', 0x3A4A64},
                                                             {'g', 0x8C9CB4}}});
    return sprite;
}

const PixelSprite& icicle()
{
    static const PixelSprite sprite(icicleRows,
                                    Palette<3>{{{'K', 0x2C5C8C}, {'w', 0xDCF4FF}, {'b', 0x8CC4EC}}});
    return sprite;
}

const std::array<PixelSprite, 2>& snowman()
{
    // Named, unlike most palettes here, because the frames are made in two separate steps: the
    // first straight from the constant rows, the second from an edited copy.
    static constexpr Palette<5> palette{
        {{'K', outline}, {'r', 0xC83C46}, {'w', 0xF0F4FC}, {'s', 0xA8B8D0}, {'o', 0xF08030}}};
    // The stick rises from the hat's right edge.
    static const std::array<PixelSprite, 2> sprites{
        PixelSprite(snowmanRows, palette),
        edited(snowmanRows, {{14, 1}, {13, 2}, {12, 3}}, 'K').sprite(palette)};
    return sprites;
}

const std::array<PixelSprite, 2>& frostBat()
{
    static const std::array<PixelSprite, 2> sprites = frames(
        frostBatUpRows, frostBatDownRows, Palette<3>{{{'K', outline}, {'b', 0x5C8CC8}, {'w', 0xB8E0FC}}});
    return sprites;
}

const PixelSprite& brazier()
{
    static const PixelSprite sprite(brazierRows,
                                    Palette<3>{{{'K', outline}, {'g', 0x8C8C9C}, {'d', 0x4A4A58}}});
    return sprite;
}

// The outline is a dark blue in place of the shared colour, in keeping with the pale ice.
const PixelSprite& golem()
{
    static const PixelSprite sprite(
        golemRows,
        Palette<5>{{{'K', 0x1E3C64}, {'b', 0x8CC4EC}, {'w', 0xF0FAFF}, {'s', 0x4A4A58}, {'r', 0xF05050}}});
    return sprite;
}

// Needs six entries because white and orange each come in a light and a shaded form.
const PixelSprite& buoy()
{
    static const PixelSprite sprite(buoyRows, Palette<6>{{{'K', outline},
                                                          {'w', 0xF0F0F0},
                                                          {'W', 0xB8B8C8},
                                                          {'o', 0xF08030},
                                                          {'O', 0xB85820},
                                                          {'b', 0x5A8CC8}}});
    return sprite;
}

const std::array<PixelSprite, 2>& gull()
{
    static const std::array<PixelSprite, 2> sprites = frames(
        gullUpRows, gullDownRows,
        Palette<5>{{{'K', outline}, {'w', 0xF0F0F0}, {'g', 0xA8A8B8}, {'o', 0xF0A030}, {'r', 0xF05050}}});
    return sprites;
}

const PixelSprite& bolt()
{
    static const PixelSprite sprite(boltRows, Palette<2>{{{'K', outline}, {'g', 0xB8B8C8}}});
    return sprite;
}

const PixelSprite& plank()
{
    static const PixelSprite sprite(
        plankRows,
        Palette<5>{{{'K', outline}, {'w', 0xB07840}, {'W', 0x8C5A2C}, {'n', 0xD8D8E0}, {'d', 0x5A3A20}}});
    return sprite;
}

const PixelSprite& driller()
{
    static const PixelSprite sprite(drillerRows, Palette<7>{{{'K', outline},
                                                             {'m', 0xC8C8DC},
                                                             {'M', 0x8C8C9C},
                                                             {'y', 0xF8C830},
                                                             {'g', 0x787890},
                                                             {'w', 0xFAFAFA},
                                                             {'d', 0x5A5A64}}});
    return sprite;
}

const PixelSprite& pumpkin()
{
    static const PixelSprite sprite(
        pumpkinRows,
        Palette<5>{{{'K', outline}, {'o', 0xE07020}, {'O', 0xB85018}, {'y', 0xF8E070}, {'g', 0x3C8A3C}}});
    return sprite;
}

// Has its own smaller drawing, 9 by 7 against 12 by 10, so it is not a recoloured pumpkin() and
// the two sizes have to be handled separately when placing them.
const PixelSprite& pumpkinPlain()
{
    static const PixelSprite sprite(
        pumpkinPlainRows, Palette<4>{{{'K', outline}, {'o', 0xE07020}, {'O', 0xB85018}, {'g', 0x3C8A3C}}});
    return sprite;
}

const PixelSprite& star()
{
    static const PixelSprite sprite(starRows,
                                    Palette<3>{{{'K', 0x8C6418}, {'y', 0xF8D848}, {'W', 0xFFFCE0}}});
    return sprite;
}

const std::array<PixelSprite, 2>& bat()
{
    static const std::array<PixelSprite, 2> sprites =
        frames(batUpRows, batDownRows, Palette<3>{{{'K', 0x120A1E}, {'b', 0x4A3466}, {'r', 0xF05050}}});
    return sprites;
}

const PixelSprite& thorns()
{
    static const PixelSprite sprite(thornsRows,
                                    Palette<3>{{{'K', 0x120A1E}, {'g', 0x5A3C78}, {'G', 0x3C2858}}});
    return sprite;
}

// There is no 'K' entry since neither frame has an outline; the two colours also trade places at
// the centre from frame to frame.
const std::array<PixelSprite, 2>& spark()
{
    static const std::array<PixelSprite, 2> sprites =
        frames(sparkCrossRows, sparkSaltireRows, Palette<2>{{{'W', 0xFFFCE0}, {'Y', 0x8CF070}}});
    return sprites;
}

// 'W' is the only light colour and marks the eyes, two pixels in each frame, which keeps them
// readable on the nearly black body.
const std::array<PixelSprite, 2>& soot()
{
    static const std::array<PixelSprite, 2> sprites =
        frames(sootRows, sootSquashedRows, Palette<3>{{{'K', 0x0E0A14}, {'s', 0x2A2430}, {'W', 0xF8F0E0}}});
    return sprites;
}

const PixelSprite& stove()
{
    static const PixelSprite sprite(
        stoveRows,
        Palette<5>{{{'K', outline}, {'g', 0x5A5A64}, {'d', 0x3A3A48}, {'b', 0x141018}, {'h', 0x6A6A80}}});
    return sprite;
}

} // namespace CityArt
