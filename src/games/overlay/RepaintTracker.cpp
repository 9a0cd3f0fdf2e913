/*
 * Works out which part of the window differs from the last frame. next() measures everything that
 * moves, joins that with the same measure from the call before, adds the boxes that changed, and
 * then stores the current state for the next comparison. Each call replaces that state, so a
 * region it returns has to be painted: the following call no longer knows of it.
 */
#include "games/overlay/RepaintTracker.h"

#include "games/overlay/GameHud.h"
#include "games/overlay/GameOverlayView.h"

#include <algorithm>

namespace {

QRect grown(const QRectF& rect)
{
    // Rounds outward to whole pixels first, then adds the edge: a span from 10.2 to 19.5 becomes
    // 10 to 20, then 7 to 23.
    const int e = RepaintTracker::edge;
    return rect.toAlignedRect().adjusted(-e, -e, e, e);
}

} // namespace

QRect RepaintTracker::area(const GameBox& box) { return grown(box.rect); }

QRect RepaintTracker::area(const GameSprite& sprite)
{
    return grown(QRectF(sprite.center - QPointF(sprite.size.width() / 2, sprite.size.height() / 2), sprite.size));
}

QRegion RepaintTracker::moving(const GameSession& session, TextSizes& sizes)
{
    const GameBase& game = session.game();
    QRegion region;
    for (const GameDot& dot : game.dots)
        region |= grown(QRectF(dot.center.x() - dot.radius, dot.center.y() - dot.radius, 2 * dot.radius,
                               2 * dot.radius));
    for (const GameSprite& sprite : game.sprites)
        region |= area(sprite);
    for (const GameText& text : game.texts)
        region |= grown(sizes.bounds(text));
    region |= grown(GameHud::frame(GameHud::items(session.kind(), game), GameHud::centre(game)));
    if (const auto digit = GameOverlayView::digitBounds(session))
        region |= grown(*digit);
    for (const GameSession::Spark& spark : session.sparks())
        region |= grown(QRectF(spark.position - QPointF(3, 3), QSizeF(6, 6)));
    return region;
}

std::optional<QRegion> RepaintTracker::next(const GameSession& session, TextSizes& sizes)
{
    const GameBase& game = session.game();
    const QRegion moving = RepaintTracker::moving(session, sizes);
    // On the first call phase_ is empty and so differs from any phase, which makes the whole
    // window due.
    const bool whole = phase_ != session.phase().kind || backdrop_ != game.backdropColor();
    QRegion region = moving | moving_;
    if (!whole) {
        const std::size_t common = std::min(boxes_.size(), game.boxes.size());
        for (std::size_t i = 0; i < common; ++i)
            if (!(boxes_[i] == game.boxes[i]))
                region |= QRegion(area(boxes_[i])) | area(game.boxes[i]);
        // Boxes are matched by place in the list. Going from 5 boxes to 3, the first 3 are
        // compared and old boxes 3 and 4 are repainted to wipe them.
        for (std::size_t i = common; i < boxes_.size(); ++i)
            region |= area(boxes_[i]);
        for (std::size_t i = common; i < game.boxes.size(); ++i)
            region |= area(game.boxes[i]);
    }
    // Stored even when the whole window is due, so that the next call compares with this frame.
    phase_ = session.phase().kind;
    backdrop_ = game.backdropColor();
    moving_ = moving;
    boxes_ = game.boxes;
    if (whole)
        return std::nullopt;
    if (region.rectCount() > mostRects)
        return QRegion(region.boundingRect());
    return region;
}
