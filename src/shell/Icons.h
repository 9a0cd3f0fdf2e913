#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QStringView>

class QPainter;

// The app's one set of symbols, named as the design names them
// ("play.fill", "xmark"). Each is one colour: the desktop icon theme's
// symbolic icon tinted in that colour where the theme has one, else our own
// drawing, so the pages look whole on any desktop (and in tests, which have
// no theme).
class Icons {
public:
    // Whether the set knows the symbol.
    static bool has(QStringView name);
    // The symbol as an icon in `color` (greyed when disabled), sharp at every
    // size; a null icon for a name the set does not know.
    static QIcon symbol(QStringView name, const QColor& color);
    // The symbol in the colour of menu text, for menu items.
    static QIcon menuSymbol(QStringView name);
    // Paints the symbol centred in the largest square of `box`.
    static void paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color);
};
