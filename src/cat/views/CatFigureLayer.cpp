/*
 * Holds the placement shared by the layers around the cat: the setters store a new centre or bob
 * and refresh, while box() and figure() supply the area and values a subclass can use in its
 * look().
 */
#include "cat/views/CatFigureLayer.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/CatBox.h"

void CatFigureLayer::setFixedX(std::optional<double> x)
{
    if (fixedX_ == x)
        return;
    fixedX_ = x;
    refresh();
}

void CatFigureLayer::setBob(double bob)
{
    if (bob_ == bob)
        return;
    bob_ = bob;
    refresh();
}

double CatFigureLayer::centreX() const
{
    return CatBox::centreX(brain(), fixedX_);
}

QRect CatFigureLayer::box() const
{
    const double side = CatBox::side;
    const QRectF drawn(centreX() - side / 2, height() - CatBox::bottomInset + bob_ - side, side, side);
    // A point's margin: the half-point centre leaves no pixel half drawn outside.
    return drawn.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Uses the snapped centre, so the brain moving from 10.3 to 10.4 changes nothing here: both are
// drawn at 10.5.
std::vector<double> CatFigureLayer::figure() const
{
    const CatBrain& cat = brain();
    const SpriteFrame frame = cat.currentFrame();
    return {double(frame.row), double(frame.col), double(int(cat.skin())), double(int(cat.hat())),
            cat.facingRight() ? 1.0 : 0.0, centreX(), bob_};
}
