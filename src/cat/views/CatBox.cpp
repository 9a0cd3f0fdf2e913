/*
 * Places the cat horizontally; doubling before rounding turns 10.3 into 10.5.
 */
#include "cat/views/CatBox.h"

#include "cat/brain/CatBrain.h"

#include <cmath>

double CatBox::centreX(const CatBrain& brain, std::optional<double> fixedX)
{
    if (fixedX)
        return *fixedX;
    return std::round(brain.x() * 2) / 2;
}
