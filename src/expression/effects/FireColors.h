#pragma once

#include "shell/WardrobeCases.h"

#include <cstdint>

// A flame's four colours, 0xRRGGBB, from the hottest to the outermost.
struct FireColors {
    std::uint32_t core = 0xFFF6C0;
    std::uint32_t mid = 0xF8D040;
    std::uint32_t outer = 0xF07820;
    std::uint32_t edge = 0xC83018;

    // The azure dragon's flame is blue, the emerald one's green; every other
    // coat breathes the ruby dragon's orange.
    static FireColors of(CatSkin skin);

    friend bool operator==(const FireColors&, const FireColors&) = default;
};
