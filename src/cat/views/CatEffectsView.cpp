/*
 * Works out the mood signs from the brain's state and the beat, then paints them as one-colour
 * squares. Both look() and paintEvent() go through signs(), so the area marked for repainting and
 * the painted squares come from the same positions.
 */
#include "cat/views/CatEffectsView.h"

#include "cat/brain/CatBrain.h"
#include "cat/pixel/PixelArt.h"
#include "cat/views/CatBox.h"

#include <QPainter>

#include <array>

namespace {

// The signs' squares are as big as the cat's pixels.
constexpr double s = CatBox::pixel;

constexpr std::array<std::string_view, 5> heart{".X.X.", "XXXXX", "XXXXX", ".XXX.", "..X.."};
constexpr std::array<std::string_view, 4> bigZ{"XXXX", "..X.", ".X..", "XXXX"};
constexpr std::array<std::string_view, 3> smallZ{"XXX", ".X.", "XXX"};
constexpr std::array<std::string_view, 6> note{"..X..", "..XX.", "..X.X", "..X..", "XXX..", "XXX.."};
constexpr std::array<std::string_view, 5> bang{"X", "X", "X", ".", "X"};

// Heart cycles are 12 ticks long; the second runs half a cycle ahead.
constexpr int heartCycle = 12;
// The heart's distance from the cat's centre in points, and the ticks added to the shared effect
// tick.
struct HeartTrack {
    double side;
    int phase;
};
constexpr std::array<HeartTrack, 2> hearts{{{22, 0}, {-22, 6}}};

// Replaces the colour's alpha instead of scaling it, which is why the small Z spells out 0.75 *
// 0.7.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

CatEffectsView::CatEffectsView(CatBrain& brain, QWidget* parent)
    : CatFigureLayer(brain, parent)
{
}

void CatEffectsView::setBeat(std::optional<bool> beat)
{
    if (beat_ == beat)
        return;
    beat_ = beat;
    refresh();
}

std::vector<CatEffectsView::Sign> CatEffectsView::signs() const
{
    // Signs are placed by the middle of their bottom edge: taking off half the width and the full
    // height gives the top left. The bang, 1 by 5 squares, is centred 18 points ahead of the cat
    // with its foot 20 above base.
    const double cx = centreX();
    const double base = height() - CatBox::bottomInset;
    const bool right = brain().facingRight();
    const double sign = right ? 1 : -1;

    switch (brain().mood()) {
    case CatMood::scared:
    case CatMood::alert:
        return {{bang, {cx + 18 * sign - 0.5 * s, base - 20 - 5 * s}, QColor::fromRgbF(1.0f, 0.85f, 0.2f)}};
    case CatMood::asleep: {
        const QColor white = withAlpha(Qt::white, 0.75);
        return {{bigZ, {cx + 10 * sign - 2 * s, base - 22 - 4 * s}, white},
                {smallZ, {cx + 22 * sign - 1.5 * s, base - 28 - 3 * s}, withAlpha(white, 0.75 * 0.7)}};
    }
    case CatMood::purring: {
        std::vector<Sign> shown;
        for (const HeartTrack& track : hearts) {
            // Every 2 ticks a heart rises one square, every 3 it sways one square sideways, and it
            // is half transparent for g 10 and 11. At tick 7 the first heart has g = 7 and has
            // risen 6 points; the second has g = 13 % 12 = 1 and has not risen yet.
            const int g = (brain().effectTick() + track.phase) % heartCycle;
            const QPointF topLeft(cx + track.side - 2.5 * s + s * ((g / 3) % 2), base - 12 - s * (g / 2) - 5 * s);
            shown.push_back({heart, topLeft, QColor::fromRgbF(1.0f, 0.35f, 0.5f, g <= 9 ? 1.0f : 0.5f)});
        }
        return shown;
    }
    case CatMood::calm:
    case CatMood::meowing:
    case CatMood::happy:
        // The roaming cat, placed by a fixed x, shows no note.
        if (beat_ && !fixedX()) {
            // On the beat the note is on the side the cat faces, 26 points up; off the beat it is
            // behind the cat, 23 points up.
            const double side = *beat_ == right ? 1 : -1;
            return {{note, {cx + 14 * side - 2.5 * s, base - (*beat_ ? 26 : 23) - 6 * s}, withAlpha(Qt::white, 0.8)}};
        }
        break;
    }
    return {};
}

CatLayer::Look CatEffectsView::look() const
{
    Look look;
    for (const Sign& sign : signs()) {
        const QSizeF size(s * PixelArt::width(sign.rows), s * double(sign.rows.size()));
        look.area |= QRectF(sign.topLeft, size).toAlignedRect();
        // These values decide whether a tick repaints: going from g 0 to 1 moves no heart, so the
        // looks are equal and nothing is redrawn.
        look.values.insert(look.values.end(), {double(sign.rows.size()), double(PixelArt::width(sign.rows)),
                                               sign.topLeft.x(), sign.topLeft.y(), double(sign.color.rgba())});
    }
    return look;
}

void CatEffectsView::paintEvent(QPaintEvent* event)
{
    if (!reaches(*event))
        return;
    QPainter painter(this);
    for (const Sign& sign : signs())
        painter.fillPath(PixelArt::squares(sign.rows, 'X', sign.topLeft, s), sign.color);
}
