#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QWidget;

// Every text a widget draws in its own paint event (its children not
// included), caught on its way to the paint engine: a label's, a button's,
// a custom-painted page's alike.
struct DrawnText {
    QString text;
    QFont font;
    QColor color;     // the pen's, with the painter's opacity in its alpha
    QRectF ink;       // the glyphs' tight bounds, in the widget's coordinates
    QRectF room;      // what the clip left of the widget, in its coordinates
};

std::vector<DrawnText> drawnTexts(QWidget& widget);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);
