#pragma once

#include <cstdint>

// One pixel of a wardrobe overlay on the 32 x 32 grid of a cell, packed as
// x in bits 0-4, y counted from the top in bits 5-9 and the palette index
// from bit 10 up. Index 0 means no colour (the hat erase lists carry it).
struct OverlayPixel {
    std::uint16_t packed = 0;

    static constexpr OverlayPixel at(int x, int y, int index = 0)
    {
        return {std::uint16_t(x | y << 5 | index << 10)};
    }

    constexpr int x() const { return packed & 31; }
    constexpr int y() const { return (packed >> 5) & 31; }
    constexpr int index() const { return packed >> 10; }

    friend constexpr bool operator==(OverlayPixel, OverlayPixel) = default;
};
