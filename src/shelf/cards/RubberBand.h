#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <optional>

class ShelfUI;

// The shelf page's band selection: the selection follows the band live, on
// top of what was selected when it began (kept only when Ctrl was held then).
class RubberBand {
public:
    // One move of the drag, from where it began to where it is now, over the
    // frames of the cards laid out (every entry has one), in the page's
    // coordinates. Does nothing while there is none: the shelf is empty.
    void drag(ShelfUI& ui, QPointF start, QPointF now, bool ctrl, const QHash<QUuid, QRectF>& cardFrames);
    // The selection stays as the last move left it.
    void end() { band_.reset(); }

    const std::optional<QRectF>& rect() const { return band_; }

private:
    std::optional<QRectF> band_;
    QSet<QUuid> base_;
};
