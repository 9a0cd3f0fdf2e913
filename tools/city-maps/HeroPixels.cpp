/*
 * Lays the hero's current sprite over the drawn frame and counts its solid pixels inside the frame
 * and those that still show there.
 */
#include "HeroPixels.h"

#include "platformer/game/CityGame.h"

#include <algorithm>
#include <array>
#include <cmath>

HeroPixels HeroPixels::of(CityGame& game)
{
    HeroPixels out;
    const PixelSprite* s = game.heroSprite(game.heroFrame());
    out.sprite = s != nullptr;
    if (!s)
        return out;
    const CityGame::HeroCell cell = game.heroCell();
    // Takes the camera off, to get from map to frame columns.
    const int left = cell.left - int(std::lround(game.cam));
    static constexpr std::array<PixelWord, 3> tints{Pixel::fromRgb(0xFAFAFA), Pixel::fromRgb(0xD8D8F0),
                                                    Pixel::fromRgb(0xF8E878)};
    const bool tinted = game.hero.dead > 0 || game.hero.charging;
    for (int r = 0; r < s->h; ++r)
        for (int c = 0; c < s->w; ++c) {
            const PixelWord p = s->data[std::size_t(r * s->w + c)];
            // Mirrored, column 0 of a 16 px sprite lands at 15.
            const int x = left + (cell.mirrored ? s->w - 1 - c : c), y = cell.top + r;
            if (p == 0 || x < 0 || x >= Raster::w || y < 0 || y >= Raster::h)
                continue;
            ++out.inFrame;
            const PixelWord q = game.raster.buf[std::size_t(y * Raster::w + x)];
            // A tinted hero is drawn in other colours than its sprite's, so a tint counts as shown
            // too.
            if (q == p || (tinted && std::ranges::find(tints, q) != tints.end()))
                ++out.shown;
        }
    return out;
}
