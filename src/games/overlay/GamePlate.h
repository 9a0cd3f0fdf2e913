#pragma once

#include <QColor>
#include <QCache>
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
    // Without a compositing manager a window shows only what is at least
    // three quarters opaque (the rest of it is shaped away), and a plate a
    // little fainter than that would go and leave its text over the desktop.
    // With opaque faces a face at least half opaque is drawn opaque, the
    // colour it shows over a dark backdrop; a fainter tint stays as it is.
    void setOpaqueFaces(bool opaque) { opaqueFaces_ = opaque; }
    // The colour `fill` is drawn in.
    QColor face(const QColor& fill) const;

    void draw(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
              const std::optional<QColor>& stroke = std::nullopt);
    qsizetype size() const { return made_.size(); }
    // Pictures made so far, to tell a kept one from one made again.
    int madeCount() const { return madeCount_; }

    // Pictures kept; the one drawn longest ago goes first. A capsule that
    // grows with its text makes a new picture at every width, and must not
    // push out the field drawn every frame (rebuilding a screen-sized plate
    // costs several frames' budget).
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

    QCache<Key, QImage> made_{most};
    bool opaqueFaces_ = false;
    int madeCount_ = 0;
};
