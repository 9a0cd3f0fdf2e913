#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// One line of coloured runs centred on a point, over an optional shadow.
// Shaping a line costs far more than laying down its picture (a colour emoji
// is a PNG the font library inflates at every shaping), and the overlay
// writes its lines again every frame while anything moves: so each line is
// drawn once into a picture that later frames lay down wherever the line
// stands. A line fading as a whole (its runs share one opacity) keeps its
// opaque picture, laid down at that opacity, its shadow fading with it.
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
    // The one opacity every written run shares, or none when they differ.
    static std::optional<double> opacity(const Runs& runs);

    qsizetype pictures() const { return made_.size(); }
    // Pictures made so far, to tell a kept one from one made again.
    int madeCount() const { return madeCount_; }
    // Kibibytes of pictures kept; the one drawn longest ago goes first, so a
    // clock's line changing every second never pushes out the steady lines.
    static constexpr qsizetype mostKiB = 4096;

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
    static Picture make(const Key& key);

    QCache<Key, Picture> made_{mostKiB};
    int madeCount_ = 0;
};
