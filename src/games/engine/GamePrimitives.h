#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// What a game draws each frame, in game coordinates: points from the top-left
// corner of the game's screen, y downward; positions are centres.

struct GameSprite {
    QImage image;
    QPointF center;
    QSizeF size;          // drawn size, sampled without smoothing
    bool flip = false;    // mirrored horizontally
    double opacity = 1.0; // 0 ... 1
};

struct GameText {
    QList<QPair<QString, QColor>> parts; // runs of one line, each in its own colour
    QPointF center;
    double size = 0; // font size in points
    bool plate = false; // on a dark plate, for a text over busy art

    GameText() = default;
    GameText(const QString& text, QPointF center, double size, QColor color = Qt::white)
        : parts{{text, color}}
        , center(center)
        , size(size)
    {
    }
};

struct GameBox {
    QRectF rect;
    QColor color;
    double radius = 0;
    std::optional<QColor> stroke; // an outline inside the border
    friend bool operator==(const GameBox&, const GameBox&) = default;
};

struct GameDot {
    QPointF center;
    double radius = 0;
    QColor color;
};
