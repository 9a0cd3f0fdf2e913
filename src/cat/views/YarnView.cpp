/*
 * Draws the brain's yarn ball; look() and paintEvent() derive its place from the same values, so
 * the reported bounds match the painted squares.
 */
#include "cat/views/YarnView.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/CatBox.h"
#include "cat/views/YarnArt.h"

#include <QPainter>

YarnView::YarnView(CatBrain& brain, QWidget* parent)
    : CatLayer(brain, parent)
{
}

CatLayer::Look YarnView::look() const
{
    const std::optional<double> ballX = brain().ballX();
    if (!ballX)
        return {};
    // Only the parity of the spin counts, as it alone picks the palette: spins 4 and 6 look the
    // same.
    return {PixelArt::bounds(YarnArt::rows, *ballX, height() - CatBox::bottomInset, CatBox::pixel),
            {*ballX, double(brain().ballSpin() % 2)}};
}

void YarnView::paintEvent(QPaintEvent* event)
{
    const std::optional<double> ballX = brain().ballX();
    // No ball, or an event that does not reach it, paints nothing.
    if (!ballX || !reaches(*event))
        return;
    QPainter painter(this);
    const bool turned = brain().ballSpin() % 2 != 0;
    PixelArt::draw(painter, YarnArt::rows, turned ? PixelInks(YarnArt::turnedPalette) : YarnArt::palette,
                   *ballX, height() - CatBox::bottomInset, CatBox::pixel);
}
