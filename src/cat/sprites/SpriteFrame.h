#pragma once

#include <QHashFunctions>

// One cell of a sprite sheet: its row counted from the top and its column
// (0 to 7) from the left.
struct SpriteFrame {
    int row = 0;
    int col = 0;

    friend constexpr bool operator==(SpriteFrame, SpriteFrame) = default;
};

inline size_t qHash(SpriteFrame frame, size_t seed = 0) noexcept
{
    return qHashMulti(seed, frame.row, frame.col);
}
