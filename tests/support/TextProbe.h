#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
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
    // How much of each pixel the glyphs cover (its alpha), over `ink` and
    // `inkMargin` pixels round it; its top-left pixel is `coverageAt` in the
    // widget's coordinates.
    QImage coverage;
    QPoint coverageAt;
};

constexpr int inkMargin = 3;

std::vector<DrawnText> drawnTexts(QWidget& widget);

// How a text shows in `shot`, a picture in which the widget's corner is at
// `corner`: what is behind it and the colour its glyphs reach there, with
// every opacity, effect and smoothing on the way.
struct ShownInk {
    QColor ink;
    QColor background;
    double contrast = 1;
};
ShownInk shownInk(const QImage& shot, const DrawnText& text, QPoint corner);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);
