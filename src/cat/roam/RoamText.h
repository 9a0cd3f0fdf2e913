#pragma once

#include "cat/brain/CatGround.h"
#include "platform/core/Geometry.h"

#include <QString>

// How frames and grounds read in the roamer's log lines.
namespace RoamText {
// "x,y w×h", in whole points.
QString frame(const Rect& r);
// "x1…x2 на y": the stretch on the screen and the height it stands at.
QString ground(const CatGround& g);
} // namespace RoamText
