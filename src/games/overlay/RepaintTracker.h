#pragma once

#include "games/engine/GameSession.h"
#include "games/overlay/TextSizes.h"

#include <QRegion>

#include <optional>
#include <vector>

// What the next paint of the overlay must cover. Within a phase, only what
// moved: every sprite, dot, text, the heads-up display, the countdown digit
// and the sparks, where the frame before drew them and where they are now,
// and a box only where it differs from the box at its place in the last
// frame. The field under a few moving cats is most of the screen, and
// repainting the bounds of everything painted all of it every frame. The
// region is kept as separate rectangles, unless there are many: the backing
// store clears and flushes them one by one and the paint event gets them as
// they are.
class RepaintTracker {
public:
    // Room for smoothed edges and the texts' shadows.
    static constexpr int edge = 3;
    // Past this many rectangles (a snake's beads), their bounds are repainted
    // instead: the painter clips each shape to every rectangle of a region.
    static constexpr int mostRects = 32;

    // The region for the session as it is now; none means the whole window
    // (the first frame, a new phase, another dimming). Texts are measured
    // through `sizes`.
    std::optional<QRegion> next(const GameSession& session, TextSizes& sizes);

    // Where the session's sprites, dots, texts, heads-up display, countdown
    // digit and sparks lie: what is painted afresh on every frame.
    static QRegion moving(const GameSession& session, TextSizes& sizes);
    // A box's and a sprite's rectangles as they are repainted.
    static QRect area(const GameBox& box);
    static QRect area(const GameSprite& sprite);

private:
    std::optional<GameSession::Phase::Kind> phase_;
    QColor backdrop_;
    QRegion moving_;
    std::vector<GameBox> boxes_;
};
