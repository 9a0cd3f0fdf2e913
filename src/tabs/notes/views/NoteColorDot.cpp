/*
 * Paints a filled circle the size of the widget, with a ring when asked, and hands its index to
 * `onPick` when the left button is released inside that circle. A pick does not move the ring:
 * that changes only through `setRinged`.
 */
#include "tabs/notes/views/NoteColorDot.h"

#include "tabs/notes/views/NoteLook.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double ringWidth = 1.5;
}

NoteColorDot::NoteColorDot(qint64 index, QWidget* parent)
    : QWidget(parent)
    , index_(index)
{
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
}

void NoteColorDot::setRinged(bool ringed)
{
    if (ringed_ == ringed)
        return;
    ringed_ = ringed;
    update();
}

void NoteColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NoteLook::noteColor(index_).value_or(NoteLook::white(0.25)));
    painter.drawEllipse(QRectF(rect()));
    if (ringed_) {
        // Inside the circle: the stroke's middle runs half its width in.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, ringWidth));
        const double inset = ringWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void NoteColorDot::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position() - QRectF(rect()).center();
    // The squared distance from the centre is held against the squared radius: with a side of 10
    // the limit is 25, so a release at the corner, 50 away, picks nothing.
    const bool inCircle = p.x() * p.x() + p.y() * p.y() <= side * side / 4.0;
    if (event->button() == Qt::LeftButton && inCircle && onPick)
        onPick(index_);
}
