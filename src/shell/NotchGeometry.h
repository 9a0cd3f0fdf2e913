#pragma once

#include "platform/core/Geometry.h"
#include "platform/desktop/Screens.h"

#include <optional>

// Where the cat lives: the display with the camera housing and the housing's
// rectangle, or a stand-in of the same place on a display without one.
namespace NotchGeometry {

// The strip below the notch that the notch panel adds for the tongue.
inline constexpr double stripHeight = 38;
inline constexpr double fakeNotchWidth = 200;
inline constexpr double fakeNotchMinimumHeight = 24;

// The first display with a notch (with "debugNoNotch" set, the first
// without one), else the first display; nothing when there is none.
std::optional<ScreenInfo> homeScreen(const Screens& screens);

// The notch between the top bar's two halves, in model coordinates. A display
// without one, or one that does not report both halves, gets the fake notch:
// 200 points wide at the top centre, as tall as the top panel and at least 24.
Rect notchRect(const ScreenInfo& screen);

// The notch panel's rectangle: the notch with the strip below it.
Rect panelRect(const Rect& notch);

} // namespace NotchGeometry
