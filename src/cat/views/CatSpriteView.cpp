#include "cat/views/CatSpriteView.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/CatBox.h"

#include <QPainter>

namespace {

// A dragon's 64-pixel cell is drawn 48 points wide, standing on the same line.
constexpr double dragonSide = 48;
// The stand-in for a cat that cannot be drawn: the desktop's usual orange.
const QColor standIn(0xFF, 0x95, 0x00);

} // namespace

CatSpriteView::CatSpriteView(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent)
    : CatFigureLayer(brain, parent)
    , sheet_(sheet)
{
}

CatLayer::Look CatSpriteView::look() const
{
    return {box(), figure()};
}

void CatSpriteView::paintEvent(QPaintEvent* event)
{
    if (!reaches(*event))
        return;
    const CatBrain& cat = brain();
    const double side = CatBox::side;
    const double cx = centreX();
    QPainter painter(this);
    // Box coordinates, mirrored about the box's centre for a cat facing left.
    painter.translate(cx, height() - CatBox::bottomInset + bob() - side / 2);
    if (!cat.facingRight())
        painter.scale(-1, 1);
    painter.translate(-side / 2, -side / 2);

    const QImage frame = sheet_ ? sheet_->image(cat.currentFrame(), cat.skin(), cat.hat()) : QImage();
    if (frame.isNull()) {
        painter.fillRect(QRectF(0, 0, side, side), standIn);
        return;
    }
    const double drawn = isDragon(cat.skin()) ? dragonSide : side;
    painter.drawImage(QRectF((side - drawn) / 2, side - drawn, drawn, drawn), frame);
}
