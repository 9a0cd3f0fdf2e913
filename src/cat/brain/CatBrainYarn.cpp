// The yarn ball in the home strip.

#include "cat/brain/CatBrain.h"

#include "cat/sprites/Wardrobe.h"

namespace {

// The ball keeps this far from the strip's right end, or from the bed's left edge.
constexpr double ballMargin = 4;
constexpr double bedMargin = 6;
// Half a bed's width: every bed is 28 squares of 2 points.
constexpr double bedHalfWidth = 28;
// Where a new ball is put, from the strip's left end.
constexpr double ballStart = 12;

} // namespace

void CatBrain::setPickedYarn(bool yarn)
{
    pickedYarn_ = yarn;
    updateYarn();
}

void CatBrain::updateYarn()
{
    if (!pickedYarn_ || isDragon(skin_)) {
        publish(ballX_, std::optional<double>());
        return;
    }
    if (!ballX_)
        publish(ballX_, std::optional(home_.minX + ballStart));
}

double CatBrain::ballLimit() const
{
    return bed_ == CatBed::none ? home_.maxX - ballMargin : bedX_ - bedHalfWidth - bedMargin;
}
