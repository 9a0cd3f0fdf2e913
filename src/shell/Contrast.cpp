/*
 * Measures contrast from relative luminance and shifts a colour's HSL lightness in steps of 0.01
 * until the contrast suffices.
 */
#include "shell/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double Contrast::ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter goes on top, so argument order doesn't matter: white on black is 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrast::against(const QColor& color, const QColor& other, double least)
{
    const bool darker = luminance(other) >= luminance(color);
    QColor moved = color.toHsl();
    for (int step = 0; step < 100 && ratio(moved, other) < least; ++step) {
        const float lightness = moved.hslSaturationF() >= 0 ? moved.lightnessF() : 0;
        const float next = std::clamp(lightness + (darker ? -0.01f : 0.01f), 0.0f, 1.0f);
        // Lightness has hit 0 or 1, so the result may fall short of `least`: over a luminance of
        // 0.3 even white reaches only 1.05 / 0.35 = 3.
        if (next == lightness)
            break;
        moved.setHslF(moved.hslHueF(), moved.hslSaturationF(), next, moved.alphaF());
    }
    return moved.toRgb();
}
