/*
 * Puts a field inside a painted rounded rectangle; the layout makes the field a child, so it is
 * drawn over the fill.
 */
#include "tabs/calendar/views/FieldBox.h"

#include "tabs/calendar/views/CalendarLook.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

FieldBox::FieldBox(QWidget* field, double radius, double opacity, int inset, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
    , fill_(CalendarLook::white(opacity))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->addWidget(field);
    // Giving focus to the box gives it to the field, so callers can treat the two as one.
    setFocusProxy(field);
}

void FieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(shape, fill_);
}
