#include "platform/desktop/Screens.h"

std::optional<ScreenInfo> Screens::holding(const Rect& frame) const
{
    std::optional<ScreenInfo> best;
    double bestArea = 0;
    for (const ScreenInfo& screen : screens()) {
        const Rect shared = screen.frame.intersected(frame);
        const double area = shared.width * shared.height;
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}
