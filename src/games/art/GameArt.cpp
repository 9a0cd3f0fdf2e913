/*
 * Turns character drawings into images and hands them out by reference. Each drawing is a set of
 * rows plus a palette that maps its letters to colours; some are defined here, others come from
 * the header or from the cat's yarn art. The plain getters go through one table indexed by Name
 * and one shared image cache. cup() keeps its own cache, because its three images share rows and
 * differ only in one colour.
 */
#include "games/art/GameArt.h"

#include "cat/views/YarnArt.h"

namespace {

using GameArt::outline;

// clang-format off
constexpr std::array<std::string_view, 10> vacuumRows{
    ".....KKK....",
    "....KrrrK...",
    "...KrrrrrK..",
    "..KrrwrrrrK.",
    "..KrrrrrrrK.",
    "..KKKKKKKKK.",
    "..KdddddddK.",
    ".KKKKKKKKKKK",
    "KdK......KdK",
    ".K........K.",
};
// Colours are 0xRRGGBB. '.' has no entry in this palette or the others in this file.
constexpr std::array<PixelInk, 4> vacuumPalette{{{'K', outline}, {'r', 0xC83C46}, {'w', 0xFAFAFA}, {'d', 0x5A5A64}}};

constexpr std::array<std::string_view, 7> boxRows{
    "KKKKKKKKKK",
    "KbbbbbbbbK",
    "KbBBbbBBbK",
    "KbbbbbbbbK",
    "KbbbbbbbbK",
    "KBbbbbbbBK",
    "KKKKKKKKKK",
};
// Letter case matters: 'b' is the cardboard's main colour and 'B' the darker one used for its
// markings.
constexpr std::array<PixelInk, 3> boxPalette{{{'K', outline}, {'b', 0xC48C50}, {'B', 0xA06C3A}}};

constexpr std::array<std::string_view, 6> butterflyRows{
    "KK...KK",
    "KyK.KyK",
    "KyyKyyK",
    ".KyKyK.",
    "KyyKyyK",
    "KK.K.KK",
};
constexpr std::array<PixelInk, 2> butterflyPalette{{{'K', outline}, {'y', 0xFAC832}}};

constexpr std::array<std::string_view, 6> boneRows{
    "KK......KK",
    "KwK....KwK",
    ".KwKKKKwK.",
    ".KwwwwwwK.",
    "KwKKKKKKwK",
    "KK......KK",
};
constexpr std::array<PixelInk, 2> bonePalette{{{'K', outline}, {'w', 0xF0EAD8}}};

constexpr std::array<std::string_view, 8> sockRows{
    ".KKKK.",
    ".KwwK.",
    ".KrrK.",
    ".KwwK.",
    ".KrrK.",
    "KwwwK.",
    "KwwwwK",
    ".KKKK.",
};
constexpr std::array<PixelInk, 3> sockPalette{{{'K', outline}, {'w', 0xF0F0F0}, {'r', 0xE04848}}};

constexpr std::array<std::string_view, 10> pawRows{
    ".KK.KK.",
    "KppKppK",
    "KppKppK",
    ".KKwKK.",
    "KwwwwwK",
    "KwwwwwK",
    "KwwwwwK",
    "KwwwwwK",
    ".KwwwK.",
    "..KKK..",
};
// A letter's colour belongs to its own drawing: 'w' is 0xE8D2BE here but 0xF0F0F0 in the sock.
constexpr std::array<PixelInk, 3> pawPalette{{{'K', outline}, {'p', 0xF0A0B4}, {'w', 0xE8D2BE}}};

// clang-format on

struct Drawing {
    // One type holds drawings of different heights, such as the butterfly's 6 rows and the paw's
    // 10, so they fit in a single table.
    PixelRows rows;
    PixelInks palette;
};

// The values index both `drawings` and the image cache. yarn has to stay last, since the count is
// taken from it; a new name goes before it, with its table row at the same position.
enum class Name { mouse, cucumber, vacuum, box, butterfly, fish, bone, sock, paw, yarn };
constexpr std::size_t drawingCount = std::size_t(Name::yarn) + 1;

// By Name. The pong ball is the cat's own yarn ball, the one it plays with at home.
constexpr std::array<Drawing, drawingCount> drawings{{
    {GameArt::mouseRows, GameArt::mousePalette},
    {GameArt::cucumberRows, GameArt::cucumberPalette},
    {vacuumRows, vacuumPalette},
    {boxRows, boxPalette},
    {butterflyRows, butterflyPalette},
    {GameArt::fishRows, GameArt::fishPalette},
    {boneRows, bonePalette},
    {sockRows, sockPalette},
    {pawRows, pawPalette},
    {YarnArt::rows, YarnArt::palette},
}};

// Every drawing is made on the first use of any and kept for the life of the process.
const QImage& image(Name name)
{
    // A function-local static is initialised once, even if several threads arrive together, and
    // the references returned stay valid afterwards.
    static const std::array<QImage, drawingCount> images = [] {
        std::array<QImage, drawingCount> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = PixelArt::image(drawings[i].rows, drawings[i].palette);
        return made;
    }();
    return images[std::size_t(name)];
}

} // namespace

const QImage& GameArt::mouse()
{
    return image(Name::mouse);
}
const QImage& GameArt::cucumber()
{
    return image(Name::cucumber);
}
const QImage& GameArt::vacuum()
{
    return image(Name::vacuum);
}
const QImage& GameArt::box()
{
    return image(Name::box);
}
const QImage& GameArt::butterfly()
{
    return image(Name::butterfly);
}
const QImage& GameArt::fish()
{
    return image(Name::fish);
}
const QImage& GameArt::bone()
{
    return image(Name::bone);
}
const QImage& GameArt::sock()
{
    return image(Name::sock);
}
const QImage& GameArt::paw()
{
    return image(Name::paw);
}
const QImage& GameArt::yarn()
{
    return image(Name::yarn);
}

// Medals count from 1 and the array from 0: medal 1 reads cupColors[0], 0xCD8040, and medal 3
// reads cupColors[2]. For 0 or 4 the shared null image is returned, static so that the reference
// outlives the call. The first call draws all three cups, whatever its argument.
const QImage& GameArt::cup(int medal)
{
    static const std::array<QImage, cupColors.size()> cups = [] {
        std::array<QImage, cupColors.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const std::array<PixelInk, 2> palette{{{'K', outline}, {'y', cupColors[i]}}};
            made[i] = PixelArt::image(cupRows, palette);
        }
        return made;
    }();
    static const QImage none;
    return medal >= 1 && medal <= int(cups.size()) ? cups[std::size_t(medal - 1)] : none;
}
