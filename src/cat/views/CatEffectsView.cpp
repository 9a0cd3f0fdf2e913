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
struct HeartTrack {
    double side;
    int phase;
};
constexpr std::array<HeartTrack, 2> hearts{{{22, 0}, {-22, 6}}};

void fill(QPainter& painter, PixelRows rows, QPointF topLeft, QColor color)
{
    painter.fillPath(PixelArt::squares(rows, 'X', topLeft, s), color);
}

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
    update();
}

void CatEffectsView::paintEvent(QPaintEvent*)
{
    const double cx = centreX();
    const double base = height() - CatBox::bottomInset;
    const bool right = brain().facingRight();
    const double sign = right ? 1 : -1;
    QPainter painter(this);

    switch (brain().mood()) {
    case CatMood::scared:
    case CatMood::alert:
        fill(painter, bang, {cx + 18 * sign - 0.5 * s, base - 20 - 5 * s},
             QColor::fromRgbF(1.0f, 0.85f, 0.2f));
        break;
    case CatMood::asleep: {
        const QColor white = withAlpha(Qt::white, 0.75);
        fill(painter, bigZ, {cx + 10 * sign - 2 * s, base - 22 - 4 * s}, white);
        fill(painter, smallZ, {cx + 22 * sign - 1.5 * s, base - 28 - 3 * s}, withAlpha(white, 0.75 * 0.7));
        break;
    }
    case CatMood::purring:
        for (const HeartTrack& track : hearts) {
            const int g = (brain().effectTick() + track.phase) % heartCycle;
            const QPointF topLeft(cx + track.side - 2.5 * s + s * ((g / 3) % 2),
                                  base - 12 - s * (g / 2) - 5 * s);
            fill(painter, heart, topLeft, QColor::fromRgbF(1.0f, 0.35f, 0.5f, g <= 9 ? 1.0f : 0.5f));
        }
        break;
    case CatMood::calm:
    case CatMood::meowing:
    case CatMood::happy:
        // The roaming cat, placed by a fixed x, shows no note.
        if (beat_ && !fixedX()) {
            const double side = *beat_ == right ? 1 : -1;
            fill(painter, note, {cx + 14 * side - 2.5 * s, base - (*beat_ ? 26 : 23) - 6 * s},
                 withAlpha(Qt::white, 0.8));
        }
        break;
    }
}
