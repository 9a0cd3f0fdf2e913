#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// One line of coloured runs centred on a point, over an optional shadow. The
// painter keeps glyphs only up to 64 pixels and writes larger type as
// outlines, far dearer; a blurred shadow is dearer still. So a line of large
// type, or with a blurred shadow, is drawn once into a picture that the next
// frames lay down again.
class GameLines {
public:
    using Runs = QList<QPair<QString, QColor>>;

    struct Shadow {
        QColor color;
        QPointF offset;
        int blur = 0; // points
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };

    void draw(QPainter& painter, const Runs& runs, QPointF center, const QFont& font,
              const std::optional<Shadow>& shadow = std::nullopt);
    // Where the line's letters lie (its shadow and smoothed edges aside).
    static QRectF bounds(const Runs& runs, QPointF center, const QFont& font);

    qsizetype pictures() const { return made_.size(); }
    // Pictures kept before all are dropped.
    static constexpr qsizetype most = 32;
    // Type at least this many pixels high is drawn from pictures.
    static constexpr double largeType = 48;

private:
    struct Key {
        Runs runs;
        QFont font;
        std::optional<Shadow> shadow;
        double ratio;
        friend bool operator==(const Key&, const Key&) = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept;
    struct Picture {
        QImage image;
        QPointF origin; // the picture's top-left from the line's centre
    };

    QHash<Key, Picture> made_;
};
