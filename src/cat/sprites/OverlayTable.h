#pragma once

#include "cat/sprites/OverlayPixel.h"

#include <cstdint>
#include <span>

// A wardrobe overlay table: the pixel list of every frame key it covers.
// The tables are constant data made at build time (tools/overlay-tables), so
// a look-up is two array reads and nothing is built at run time.
class OverlayTable {
public:
    constexpr OverlayTable() = default;
    // Entry k is pixels[starts[k] .. starts[k + 1]); equal bounds mean no entry.
    constexpr OverlayTable(std::span<const OverlayPixel> pixels, std::span<const std::uint32_t> starts)
        : m_pixels(pixels)
        , m_starts(starts)
    {
    }

    // The pixels of one frame key; empty when the table has no entry for the
    // key, as no entry is empty.
    constexpr std::span<const OverlayPixel> pixels(int key) const
    {
        if (key < 0 || std::size_t(key) + 1 >= m_starts.size())
            return {};
        return m_pixels.subspan(m_starts[key], m_starts[key + 1] - m_starts[key]);
    }

private:
    std::span<const OverlayPixel> m_pixels;
    std::span<const std::uint32_t> m_starts;
};
