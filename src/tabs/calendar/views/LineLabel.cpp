/*
 * Shows one line of text that reports its full width as its hint but lets a layout squeeze it,
 * leaving the fitting to the drawing.
 */
#include "tabs/calendar/views/LineLabel.h"

#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

LineLabel::LineLabel(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , color_(color)
{
    setFont(font);
    // Clicks go through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineLabel::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    // The hint depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

void LineLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

QSize LineLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(UiFont::advance(font(), text_, UiFont::widest))), int(std::ceil(metrics.height()))};
}

QSize LineLabel::minimumSizeHint() const
{
    // Zero width allows any squeeze, while the height stays that of a full line.
    return {0, sizeHint().height()};
}

void LineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color_);
    UiFont::drawLine(painter, rect(), alignment_ | Qt::AlignVCenter, text_);
}
