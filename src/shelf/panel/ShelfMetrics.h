#pragma once

#include "shelf/panel/ShelfPage.h"

// The two numbers the shelf panel's frame is made from: its width, from the
// tongue it hangs around, and the height the page shown adds. Kept by the
// panel's `ShelfUI`, so every panel (and every test) has its own.
struct ShelfMetrics {
    static constexpr double minimumWidth = 480;

    double width = minimumWidth;
    double extra = 0;
    // The room under the page for its one-time hint while the hint shows, so
    // the hint covers none of the page.
    double hint = 0;

    // The tongue's width and 300, to the nearest point, at least 480.
    static double widthFor(double tongueWidth);
    // 70 for the notes and the calendar, laid out taller; 0 for the others.
    static double extraFor(ShelfPage page);
};
