#pragma once

#include "games/engine/GamePrimitives.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>

// What the overlay's texts cover on their plates (GameOverlayView::
// textBounds), measured once for their words and type size: shaping a line
// costs far more than looking its size up (a colour emoji is a picture the
// font library inflates at every shaping), and a game shows the same texts
// frame after frame.
class TextSizes {
public:
    QRectF bounds(const GameText& text);

    // Sizes kept; past it they are measured afresh (a clock's line is new
    // every second).
    static constexpr qsizetype most = 1024;

private:
    QHash<std::pair<QString, int>, QSizeF> sizes_; // by words and size in 64ths of a point
};
