/*
 * Plain arithmetic without state: a tongue of 150.4 gives 480, one of 200.4 gives 500.
 */
#include "shelf/panel/ShelfMetrics.h"

#include <algorithm>
#include <cmath>

double ShelfMetrics::widthFor(double tongueWidth)
{
    return std::max(std::round(tongueWidth + 300), minimumWidth);
}

double ShelfMetrics::extraFor(ShelfPage page)
{
    return page == ShelfPage::notes || page == ShelfPage::calendar ? 70 : 0;
}
