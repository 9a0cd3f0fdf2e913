/*
 * Picks a kind's pixel icon and its card's two gradient colours. icon() chooses by name in a
 * switch and pairs pixel rows with a palette, so one drawing can serve several kinds in different
 * inks. colors() goes through gradient(), which uses the enum's numeric value as a table index;
 * the order of the kinds and the order of the tables must therefore change together.
 */
#include "games/page/GameCardArt.h"

#include "games/art/GameArt.h"

#include <algorithm>

namespace {

using GameArt::outline;

// clang-format off
// The game's fish, larger; it takes GameArt::fishPalette.
constexpr std::array<std::string_view, 7> bigFishRows{
    "...KKKKK....",
    "..KbbbbbK..K",
    ".KbwKbbbbKKb",
    ".KbbbbbbbbbK",
    ".KbbbbbbbbbK",
    "..KbbbbbbKKb",
    "...KKKKKK..K",
};

constexpr std::array<std::string_view, 7> keyboardRows{
    "KKKKKKKKKKKK",
    "KwKwKwKwKwKK",
    "KKKKKKKKKKKK",
    "KwKwKwKwKwKK",
    "KKKKKKKKKKKK",
    "KKKwwwwwwKKK",
    "KKKKKKKKKKKK",
};
constexpr std::array<PixelInk, 2> keyboardPalette{{{'K', outline}, {'w', 0xDCDCE6}}};
// clang-format on

constexpr std::array<PixelInk, 2> goldCupPalette{{{'K', outline}, {'y', GameArt::cupColors[2]}}};
// These two palettes ink the same head rows; only 'o' differs between them.
constexpr std::array<PixelInk, 3> gingerHeadPalette{{{'K', outline}, {'o', 0xCF651D}, {'w', 0xFAE6E6}}};
constexpr std::array<PixelInk, 3> redHeadPalette{{{'K', outline}, {'o', 0x7A1E2E}, {'w', 0xFAE6E6}}};

struct Gradient {
    float light[3];
    float dark[3];
};

// Taking the array by reference keeps its length in the type, so only three-component colours
// compile. The components run from 0 to 1.
QColor rgb(const float (&c)[3])
{
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

// By kind, from the chase game to the hero chapter's last level.
constexpr std::array<Gradient, 14> kindGradients{{
    {{0.98f, 0.58f, 0.28f}, {0.82f, 0.30f, 0.22f}}, // chase
    {{0.36f, 0.78f, 0.48f}, {0.12f, 0.46f, 0.36f}}, // runner
    {{0.28f, 0.62f, 0.95f}, {0.14f, 0.30f, 0.64f}}, // fish
    {{0.90f, 0.42f, 0.66f}, {0.48f, 0.20f, 0.58f}}, // pong
    {{0.98f, 0.76f, 0.30f}, {0.80f, 0.46f, 0.14f}}, // typing
    {{0.62f, 0.48f, 0.96f}, {0.30f, 0.20f, 0.62f}}, // snake
    {{0.62f, 0.20f, 0.30f}, {0.20f, 0.12f, 0.36f}}, // the map hub
    {{0.62f, 0.20f, 0.30f}, {0.20f, 0.12f, 0.36f}}, // city
    {{0.94f, 0.55f, 0.28f}, {0.42f, 0.17f, 0.40f}}, // city2
    {{0.24f, 0.46f, 0.70f}, {0.10f, 0.12f, 0.22f}}, // city3
    {{0.18f, 0.56f, 0.62f}, {0.06f, 0.16f, 0.30f}}, // city4
    {{0.86f, 0.38f, 0.14f}, {0.24f, 0.10f, 0.08f}}, // city5
    {{0.56f, 0.30f, 0.80f}, {0.10f, 0.08f, 0.24f}}, // city6
    {{0.70f, 0.16f, 0.22f}, {0.12f, 0.04f, 0.10f}}, // city7
}};
// Every level of the witch's, the guard's and the dragon's chapter.
constexpr std::array<Gradient, 3> chapterGradients{{
    {{0.52f, 0.30f, 0.72f}, {0.14f, 0.08f, 0.26f}},
    {{0.24f, 0.30f, 0.48f}, {0.06f, 0.07f, 0.14f}},
    {{0.70f, 0.20f, 0.16f}, {0.16f, 0.22f, 0.40f}},
}};

// Kinds past the first table go by sevens: 14 to 20 take the first chapter's colours, 21 to 27 the
// second's, and index 23 gives (23 - 14) / 7 = 1. The min holds higher values at the last entry.
const Gradient& gradient(GameKind kind)
{
    const auto index = std::size_t(kind);
    // This test has to come first: the subtraction below is unsigned and would wrap for a smaller
    // index.
    if (index < kindGradients.size())
        return kindGradients[index];
    return chapterGradients[std::min((index - kindGradients.size()) / 7, chapterGradients.size() - 1)];
}

} // namespace

GameCardArt::Icon GameCardArt::icon(GameKind kind)
{
    switch (kind) {
    case GameKind::chase:
        return {GameArt::mouseRows, GameArt::mousePalette};
    case GameKind::runner:
        return {GameArt::cucumberRows, GameArt::cucumberPalette};
    case GameKind::fish:
        return {bigFishRows, GameArt::fishPalette};
    case GameKind::pong:
        return {GameArt::cupRows, goldCupPalette};
    case GameKind::typing:
        return {keyboardRows, keyboardPalette};
    case GameKind::snake:
        return {GameArt::headRows, gingerHeadPalette};
    default:
        return {GameArt::headRows, redHeadPalette};
    }
}

std::array<QColor, 2> GameCardArt::colors(GameKind kind)
{
    const Gradient& g = gradient(kind);
    // The order matters to GameCard, which starts its gradient with the first colour and inks the
    // play button with the second.
    return {rgb(g.light), rgb(g.dark)};
}
