/*
 * Picks a display and works out rectangles on it, in coordinates where y grows upwards, so `maxY`
 * is the top edge. The notch is measured from the screen, and the panel from the notch.
 */
#include "shell/NotchGeometry.h"

#include "shell/CatSettings.h"

#include <algorithm>

std::optional<ScreenInfo> NotchGeometry::homeScreen(const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    if (all.isEmpty())
        return std::nullopt;
    const bool wantNotch = !CatSettings::debugNoNotch();
    const auto match = std::find_if(all.cbegin(), all.cend(), [wantNotch](const ScreenInfo& screen) {
        return wantNotch ? screen.safeAreaTopInset > 0 : screen.safeAreaTopInset == 0;
    });
    return match != all.cend() ? *match : all.first();
}

Rect NotchGeometry::notchRect(const ScreenInfo& screen)
{
    const Rect& f = screen.frame;
    const double inset = screen.safeAreaTopInset;
    if (inset > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        const double left = screen.auxiliaryTopLeft->width;
        const double right = screen.auxiliaryTopRight->width;
        // What the two halves leave free: a frame 1500 wide at x 0 with halves of 650 gives a
        // notch 200 wide from 650.
        return {f.minX() + left, f.maxY() - inset, f.width - left - right, inset};
    }
    // The top panel is what the visible frame lacks at the top: tops of 1080 and 1050 give 30,
    // equal tops give the minimum of 24.
    const double height = std::max(f.maxY() - screen.visibleFrame.maxY(), fakeNotchMinimumHeight);
    return {f.midX() - fakeNotchWidth / 2, f.maxY() - height, fakeNotchWidth, height};
}

Rect NotchGeometry::panelRect(const Rect& notch)
{
    return {notch.minX(), notch.minY() - stripHeight, notch.width, notch.height + stripHeight};
}
