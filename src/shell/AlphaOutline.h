#pragma once

#include <QImage>
#include <QRegion>

#include <vector>

// The outline of what a translucent window draws: its pixels at least three
// quarters opaque. Without a compositing manager a pixel shows as its colour
// over black, so a fainter one (a soft shadow, a dimmed backdrop, a glow's
// edge) is better left out than shown dark. Kept as each line's runs, read
// again only where a repaint touched.
class AlphaOutline {
public:
    static constexpr int threshold = 192;

    // Reads the lines of `picture` that `painted` touches (all of them when
    // the size changed or after `clear`); true when the outline changed.
    bool update(const QImage& picture, const QRegion& painted);
    // The next update reads the whole picture.
    void clear();
    // In the picture's pixels.
    const QRegion& region() const { return region_; }

private:
    struct Run {
        int from;
        int to;
        bool operator==(const Run&) const = default;
    };
    using Line = std::vector<Run>;

    // The runs of line y within columns [from, to).
    static Line read(const QImage& picture, int y, int from, int to);
    // `old` with its part in [from, to) replaced by `read`.
    static Line splice(const Line& old, Line&& read, int from, int to);
    QRegion makeRegion() const;

    QSize size_;
    std::vector<Line> lines_;
    QRegion region_;
};
