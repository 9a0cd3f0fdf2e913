#pragma once

#include <optional>

class CatBrain;

// Where the cat is drawn in its container: a 64-point box, one sheet pixel a
// 2-point square, whose bottom edge stands 3 points above the container's
// bottom. Shared by the sprite, its wardrobe and the signs beside it.
namespace CatBox {

inline constexpr double side = 64;
inline constexpr double pixel = 2;
inline constexpr double bottomInset = 3;
// Sheet pixels across a cat cell.
inline constexpr int cells = 32;

// The cat's centre x: the fixed x when given, else the brain's x snapped to
// the half-point grid (halves away from zero).
double centreX(const CatBrain& brain, std::optional<double> fixedX);

// The left edge of sheet column px; the sheet's cats face right, so a cat
// facing left is drawn mirrored.
constexpr double pixelLeft(double centreX, int px, bool facingRight)
{
    return centreX - side / 2 + pixel * (facingRight ? px : cells - 1 - px);
}

// The top edge of sheet row py in a container `height` points high.
constexpr double pixelTop(double height, double bob, int py)
{
    return height - bottomInset + bob - pixel * (cells - py);
}

} // namespace CatBox
