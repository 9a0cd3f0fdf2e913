/*
 * Draws a button by hand: a filled shape, then a symbol and a title centred together as one block.
 * `shapePath` serves both the painting and the hit test, so the area that takes clicks is the one
 * seen. `symbolSide` likewise feeds both the size hint and the painting, and a change of look or
 * symbol asks for a new layout and a repaint.
 */
#include "shell/PlainButton.h"

#include "shell/Icons.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double symbolGap = 4;
constexpr double pressedOpacity = 0.6;

} // namespace

PlainButton::PlainButton(const QString& title, const QString& symbol, const Look& look, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
    , look_(look)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void PlainButton::setLook(const Look& look)
{
    look_ = look;
    updateGeometry();
    update();
}

void PlainButton::setSymbol(const QString& symbol)
{
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    updateGeometry();
    update();
}

// Zero means no symbol. Without a size in the look it follows the font, which must then be sized
// in pixels: `pixelSize` is -1 for a font sized in points.
double PlainButton::symbolSide() const
{
    if (symbol_.isEmpty())
        return 0;
    return look_.symbolSize > 0 ? look_.symbolSize : double(look_.font.pixelSize());
}

// Rounded up, so that a fraction of a pixel does not cost the title its end. A symbol of 12, an
// inset of 8 and a title 40 wide give 12 + 16 + 40 + 4 = 72.
QSize PlainButton::sizeHint() const
{
    const QFontMetricsF metrics(look_.font);
    double width = symbolSide() + 2 * look_.inset;
    if (!text().isEmpty())
        width += UiFont::advance(look_.font, text(), UiFont::widest) + (symbol_.isEmpty() ? 0 : symbolGap);
    return {int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), symbolSide())))};
}

QPainterPath PlainButton::shapePath() const
{
    const QRectF area = rect();
    QPainterPath path;
    switch (look_.shape) {
    case Shape::rounded:
        path.addRoundedRect(area, look_.radius, look_.radius);
        break;
    case Shape::capsule: {
        const double r = std::min(area.width(), area.height()) / 2;
        path.addRoundedRect(area, r, r);
        break;
    }
    case Shape::circle: {
        const double side = std::min(area.width(), area.height());
        path.addEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
        break;
    }
    }
    return path;
}

void PlainButton::paintShape(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapePath(), look_.fill);
}

double PlainButton::contentOpacity() const
{
    return isDown() ? pressedOpacity : 1.0;
}

void PlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintShape(painter);
    // Set after the shape is painted, so a press dims the symbol and the title but not the fill.
    painter.setOpacity(contentOpacity());
    painter.setPen(look_.ink);

    const double side = symbolSide();
    const double gap = side > 0 && !text().isEmpty() ? symbolGap : 0;
    const double room = std::max(0.0, width() - 2 * look_.inset - side - gap);
    QFont font = look_.font;
    // Past `room / minimumScale` the title is written at the smallest
    // scale whatever its width: measured no further.
    const double natural = UiFont::advance(font, text(), room / std::max(look_.minimumScale, 0.01));
    // Shrinks the title to fit before anything is cut. With room for 80 and a 20 pixel font, a
    // title 100 wide is written at 16 pixels; a much longer one stops at the smallest scale, 14
    // pixels for 0.7, and is then elided.
    if (natural > room && look_.minimumScale < 1)
        font.setPixelSize(
            std::max(1, int(std::floor(font.pixelSize() * std::max(look_.minimumScale, room / natural)))));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QString title = UiFont::elided(font, text(), room);
    const double content = side + gap + (title.isEmpty() ? 0 : metrics.horizontalAdvance(title));
    double x = (width() - content) / 2;
    if (side > 0) {
        Icons::paint(painter, symbol_, QRectF(x, (height() - side) / 2, side, side), look_.ink);
        x += side + gap;
    }
    if (!title.isEmpty())
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
}

bool PlainButton::hitButton(const QPoint& pos) const
{
    // A pixel is tested at its centre, since pixel (0, 0) covers 0 to 1 both ways.
    return shapePath().contains(QPointF(pos) + QPointF(0.5, 0.5));
}
