#pragma once

#include "platform/core/Geometry.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <optional>

class CatBrain;
class CatSpriteSheet;
class Clock;

// The cat's photo as it looks at that moment: a small scene of the cat at
// home in the notch strip or outside on a sky, on a card with its name and
// the date, written as a PNG file into "Kestrova" in the pictures folder.
namespace CatPhoto {

// What the photo shows.
struct Scene {
    bool out = false;
    // At home: the notch strip's width.
    double width = 0;
    // Outside: the cat stands on a window's top.
    bool onWindow = false;

    static Scene home(double stripWidth) { return {false, stripWidth, false}; }
    static Scene outside(bool onWindow) { return {true, 0, onWindow}; }
};

// The scene in points, drawn `scale` pixels a point without smoothing.
inline constexpr Size sceneSize{120, 80};
inline constexpr int scale = 4;

// "Kestrova" in the pictures folder, made (with its parents) at each call;
// a folder that cannot be made is still named.
QString folder();

// The left edge of the home scene's 120-point slice of a strip `width`
// points wide: the cat in its middle (the midpoint of cat and ball when the
// ball lies less than 90 points away), never past the strip's ends.
double cropX(double catX, std::optional<double> ballX, double width);

// "13 декабря 2026", after the name when there is one: "Мурка, 13 декабря 2026".
// A name too long for the card's line is cut at its end; the date stays whole.
QString caption(const QDate& date, const QString& name);

// The scene at 480 x 320 pixels; null when no picture can be made.
QImage render(CatBrain& brain, CatSpriteSheet* sheet, const Scene& scene);

// The picture on its card: margins of 28 pixels on three sides and the
// caption centred in a 112-pixel strip below (536 x 460 for the scene), on
// one line no wider than the picture; null when no card can be made.
QImage card(const QImage& picture, const QString& caption);

// Takes the photo; the file's path, or none (logged under "photo") when it
// cannot be drawn or written. A photo of the same second replaces the last.
std::optional<QString> take(CatBrain& brain, CatSpriteSheet* sheet, const Scene& scene, const Clock& clock);

} // namespace CatPhoto
