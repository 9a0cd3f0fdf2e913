#pragma once

#include "cat/sprites/SpriteFrame.h"

// Where a sheet cell finds its hat, neck item and hat erase pixels: the key of
// those tables and how far their pixels move down (negative: up).
struct FrameKey {
    int key = 0;
    int dy = 0;

    friend constexpr bool operator==(FrameKey, FrameKey) = default;
};

// The rows made in code reuse the wardrobe of the cells they are drawn from:
// the broom row is row 0 moved up, the glide row a copy of row 7 and every
// cover cell a copy of (26, 0).
constexpr FrameKey frameKey(SpriteFrame frame)
{
    switch (frame.row) {
    case 54:
        return {frame.col, -3};
    case 55:
        return {7 * 8 + frame.col, 0};
    case 56:
        return {26 * 8, 0};
    default:
        return {frame.row * 8 + frame.col, 0};
    }
}

// The scarf table knows no special rows, so broom, glide and cover cells,
// like every row above 48, find no scarf.
constexpr int scarfKey(SpriteFrame frame) { return frame.row * 8 + frame.col; }
