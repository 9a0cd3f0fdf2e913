#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

// Rounded plates (a fill with an optional outline 2 wide inside the edge)
// drawn from pictures made once per size, radius, colours and pixel ratio:
// games draw the same field every frame, and smoothing the edges of a large
// shape costs far more than laying its picture down.
class GamePlate {
public:
    void draw(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
              const std::optional<QColor>& stroke = std::nullopt);
    qsizetype size() const { return made_.size(); }

    // Pictures kept before all are dropped (a game's plates are few).
    static constexpr qsizetype most = 48;

private:
    struct Key {
        int width, height, radius, ratio; // in 64ths
        QRgb fill, stroke;
        bool outlined;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.width, key.height, key.radius, key.ratio, key.fill, key.stroke, key.outlined);
        }
    };

    QHash<Key, QImage> made_;
};
