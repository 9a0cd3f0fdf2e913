/*
 * Holds a firework's path, frame and sparks and paints them as snapped squares. The sparks are
 * drawn at random once per launch, and each frame's positions are then computed from them.
 * setPath() and makeSparks() request no repaint; setOrigin() and setFrameNo() do.
 */
#include "expression/effects/FireworksView.h"

#include <QPainter>

#include <cmath>
#include <numbers>

FireworksView::FireworksView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FireworksView::setPath(Point from, Point to)
{
    from_ = from;
    to_ = to;
}

void FireworksView::setOrigin(Point origin)
{
    origin_ = origin;
    update();
}

void FireworksView::setFrameNo(int frameNo)
{
    frameNo_ = frameNo;
    update();
}

void FireworksView::makeSparks(std::uint64_t seed)
{
    // The pattern depends on the order and number of draws, so adding or moving one changes every
    // firework.
    Generator random{seed};
    const int outer = int(random.draw() * 5) % 5;
    // Never the outer ring's colour.
    const int inner = (outer + 1 + int(random.draw() * 4) % 4) % 5;
    sparks_.clear();
    sparks_.reserve(34);
    for (int i = 0; i < 22; ++i) {
        // Slots are about 0.286 radians apart and the jitter stays below 0.2, so neighbouring
        // sparks never swap places.
        const double angle = i / 22.0 * 2 * std::numbers::pi + random.draw() * 0.2;
        const double speed = random.draw() * 0.25 + 0.8;
        const int twinkle = int(random.draw() * 3);
        sparks_.push_back({std::cos(angle) * speed, std::sin(angle) * speed, outer, twinkle});
    }
    for (int j = 0; j < 12; ++j) {
        // The fixed turn of 0.26 is about half this ring's spacing of 0.52.
        const double angle = j / 12.0 * 2 * std::numbers::pi + 0.26;
        const double speed = random.draw() * 0.12 + 0.42;
        const int twinkle = int(random.draw() * 3);
        sparks_.push_back({std::cos(angle) * speed, std::sin(angle) * speed, inner, twinkle});
    }
}

Point FireworksView::rocketAt(Point from, Point to, double t)
{
    // With t at 5, left is 2/3 and eased 5/9, so a third of the time covers over half the path.
    // Negative t counts as 0.
    const double left = 1 - std::max(t, 0.0) / burstFrame;
    const double eased = 1 - left * left;
    return {from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased};
}

void FireworksView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double h = height();
    forEachSquare(from_, to_, frameNo_, sparks_, [&](Point at, double side, const QColor& color) {
        painter.fillRect(EffectSquares::snapped(at, origin_, h, side), color);
    });
}
