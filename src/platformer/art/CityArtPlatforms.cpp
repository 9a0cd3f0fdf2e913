/*
 * Draws the platforms, 48 columns wide and 6 or 12 rows high. No randomness is involved: a call
 * builds a new sprite from a base or outline, and details painted later cover it.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"

using namespace ArtPaint;

namespace CityArt {

PixelSprite beam()
{
    // Three girders side by side, closed at both ends.
    const PixelSprite g = girder();
    PixelSprite s(48, 6);
    for (int y = 0; y < s.h; ++y) {
        // Repeats girder columns 0 to 15 three times, so the girder must be at least 16 columns by
        // 6 rows.
        for (int x = 0; x < s.w; ++x)
            s.set(x, y, at(g, x % 16, y));
    }
    box(s, 0, 0, 0, 5, outline);
    box(s, 47, 47, 0, 5, outline);
    return s;
}

PixelSprite craneContainer()
{
    PixelSprite s(48, 12);
    whole(s, outline);
    box(s, 1, 46, 1, 10, 0x2C5A9C);
    for (int x = 3; x <= 45; x += 3)
        box(s, x, x, 2, 9, 0x1E3E70);
    // Painted after the ribs to cover their tops at row 2.
    box(s, 1, 46, 1, 2, 0x4A7EC0);
    return s;
}

PixelSprite cradle()
{
    PixelSprite s(48, 12);
    dot(s, 0, 0, outline);
    box(s, 1, 46, 0, 0, 0xC8C8DC); // the handrail
    dot(s, 47, 0, outline);
    box(s, 0, 47, 1, 1, outline);
    for (int x = 2; x <= 44; x += 6)
        box(s, x, x, 2, 5, 0x8C8C9C);
    // Drawn over the post at column 32; the outline in row 6 is split around columns 30 to 35 to
    // leave the bucket whole.
    box(s, 30, 35, 3, 6, 0x5AB4F0); // a bucket
    box(s, 0, 29, 6, 6, outline);
    box(s, 36, 47, 6, 6, outline);
    box(s, 0, 0, 7, 11, outline);
    box(s, 47, 47, 7, 11, outline);
    box(s, 1, 46, 7, 7, 0xF8C870);
    box(s, 1, 46, 8, 10, 0xF0A030);
    box(s, 0, 47, 11, 11, outline);
    return s;
}

PixelSprite neon(bool on)
{
    const std::uint32_t tube = on ? 0xFF6AD0 : 0x5A2848;
    constexpr std::uint32_t board = 0x1E1430;
    PixelSprite s(48, 12);
    whole(s, outline);
    box(s, 1, 46, 1, 10, board);
    box(s, 1, 46, 1, 1, tube);
    for (int x = 5; x <= 37; x += 8) {
        // Both states share this geometry, so switching changes colours and hot spots but moves
        // nothing.
        box(s, x, x + 3, 4, 8, tube);
        box(s, x + 1, x + 2, 5, 7, board);
        if (on)
            dot(s, x + 1, 4, 0xFFC8F0); // a hot spot
    }
    return s;
}

} // namespace CityArt
