/*
 * Rounds each number to a whole point on its own and adds a ground's origin to its limits, so the
 * log shows screen positions.
 */
#include "cat/roam/RoamText.h"

#include <cmath>

namespace RoamText {

QString frame(const Rect& r)
{
    return QStringLiteral("%1,%2 %3×%4")
        .arg(std::lround(r.x))
        .arg(std::lround(r.y))
        .arg(std::lround(r.width))
        .arg(std::lround(r.height));
}

QString ground(const CatGround& g)
{
    return QStringLiteral("%1…%2 на %3")
        .arg(std::lround(g.origin.x + g.minX))
        .arg(std::lround(g.origin.x + g.maxX))
        .arg(std::lround(g.origin.y));
}

} // namespace RoamText
