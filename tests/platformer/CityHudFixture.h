#pragma once

#include "CityFixture.h"

#include "games/overlay/GameOverlayView.h"

#include <gtest/gtest.h>

// A level on a screen whose frame is drawn at `scale` points a pixel (2 on
// a 1280 × 800 laptop, 3 on a 1512 × 982 one), its intro page closed.
inline std::unique_ptr<CityGame> levelAt(int level, int scale, const MapSection& map = plainSection())
{
    auto game = std::make_unique<CityGame>(level, MapSections{map});
    game->screen = scale == 2 ? QSizeF(1280, 800) : QSizeF(1512, 982);
    game->notch = QRectF(game->screen.width() / 2 - 100, 0, 200, 32);
    game->setup();
    game->introOn = false;
    EXPECT_EQ(game->pxScale, scale);
    return game;
}

// The plain floor with a brazier and a low ice gate at the first frame's
// right edge: the dead volcano's opening hint speaks of its gates.
inline MapSection volcanoSection()
{
    MapSection s = plainSection();
    s[10] = ".S.....................&@.............E.";
    return s;
}

// What a text covers on its plate, in frame pixels.
inline QRectF covered(const CityGame& g, const GameText& t)
{
    const QRectF b = GameOverlayView::textBounds(t);
    return {(b.left() - g.frame.left()) / g.pxScale, (b.top() - g.frame.top()) / g.pxScale,
            b.width() / g.pxScale, b.height() / g.pxScale};
}

inline std::vector<const GameText*> yellowTexts(const CityGame& g)
{
    std::vector<const GameText*> out;
    for (const GameText& t : g.texts)
        if (t.parts.value(0).second == QColor(Qt::yellow))
            out.push_back(&t);
    return out;
}
