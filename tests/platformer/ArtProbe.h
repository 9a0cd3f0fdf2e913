#pragma once

#include "games/pixel/PixelSprite.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>

// A pixel as the art is described: 0xRRGGBB, or clear. Printed in hex.
struct Rgb {
    static constexpr std::uint32_t clearValue = 0xFFFFFFFF;
    std::uint32_t value;

    friend bool operator==(Rgb, Rgb) = default;
    friend auto operator<=>(Rgb, Rgb) = default;
    friend std::ostream& operator<<(std::ostream& out, Rgb c)
    {
        if (c.value == clearValue)
            return out << "clear";
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", unsigned(c.value));
        return out << text;
    }
};
inline constexpr Rgb clear{Rgb::clearValue};

inline Rgb at(const PixelSprite& s, int x, int y)
{
    const PixelWord p = s.data[std::size_t(y) * std::size_t(s.w) + std::size_t(x)];
    if (p == 0)
        return clear;
    return {(p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu)};
}

inline int count(const PixelSprite& s, Rgb colour)
{
    int n = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            n += at(s, x, y) == colour;
    return n;
}

inline std::set<Rgb> colours(const PixelSprite& s)
{
    std::set<Rgb> found;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            found.insert(at(s, x, y));
    return found;
}

// The colour most of row y has.
inline Rgb rowColour(const PixelSprite& s, int y)
{
    std::map<Rgb, int> tally;
    for (int x = 0; x < s.w; ++x)
        ++tally[at(s, x, y)];
    Rgb best = clear;
    int most = 0;
    for (const auto& [colour, n] : tally)
        if (n > most)
            best = colour, most = n;
    return best;
}

// The first painted row of column x (h when the column is clear).
inline int columnTop(const PixelSprite& s, int x)
{
    int y = 0;
    while (y < s.h && at(s, x, y) == clear)
        ++y;
    return y;
}

// 64-bit FNV-1a over the size and every pixel word.
inline std::uint64_t checksum(const PixelSprite& s)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto mix = [&hash](std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 0x100000001B3u;
        }
    };
    mix(std::uint32_t(s.w));
    mix(std::uint32_t(s.h));
    for (const PixelWord p : s.data)
        mix(p);
    return hash;
}

// The pixels where two sprites of one size differ.
inline int differences(const PixelSprite& a, const PixelSprite& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.data.size(); ++i)
        n += a.data[i] != b.data[i];
    return n;
}

// The rows where two sprites of one size differ.
inline std::set<int> differingRows(const PixelSprite& a, const PixelSprite& b)
{
    std::set<int> rows;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (at(a, x, y) != at(b, x, y))
                rows.insert(y);
    return rows;
}
