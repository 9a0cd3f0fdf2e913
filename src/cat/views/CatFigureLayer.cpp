#include "cat/views/CatFigureLayer.h"

#include "cat/views/CatBox.h"

void CatFigureLayer::setFixedX(std::optional<double> x)
{
    if (fixedX_ == x)
        return;
    fixedX_ = x;
    update();
}

void CatFigureLayer::setBob(double bob)
{
    if (bob_ == bob)
        return;
    bob_ = bob;
    update();
}

double CatFigureLayer::centreX() const
{
    return CatBox::centreX(brain(), fixedX_);
}
