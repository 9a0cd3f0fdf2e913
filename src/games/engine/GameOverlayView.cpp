/*
 * Paints one frame of a running game from the state its GameSession holds, and changes nothing in
 * that state. The session's change signal only schedules a repaint, and the paint handler then
 * reads the session afresh, so no copy of the game is kept here. Later drawing covers earlier
 * drawing, which makes the order of the blocks the stacking order. Texts and the countdown digit
 * share one helper for centred lines of coloured runs.
 */
#include "games/engine/GameOverlayView.h"

#include "games/engine/GameSession.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QFont gameFont(double size, QFont::Weight weight)
{
    QFont font;
    // Qt accepts only pixel sizes above zero, so a tiny or zero size becomes 1.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

struct Shadow {
    QColor color;
    QPointF offset;
};

// One line of coloured runs, centred on `center`, over its shadow when it has one.
void drawRuns(QPainter& painter, const QList<QPair<QString, QColor>>& parts, QPointF center,
              const QFont& font, std::optional<Shadow> shadow)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const auto& part : parts)
        width += metrics.horizontalAdvance(part.first);
    // Centres the glyph box rather than the baseline: with ascent 20 and descent 5 the baseline
    // sits 7.5 below the centre, and the text reaches 12.5 each way.
    const double baseline = center.y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(font);
    // Draws the line once; a non-null `only` replaces the colour of each run, which is how the
    // shadow becomes one flat colour. It must run before the coloured pass, or it would cover the
    // text.
    const auto drawLine = [&](QPointF offset, const QColor* only) {
        double x = center.x() - width / 2;
        for (const auto& [text, colour] : parts) {
            painter.setPen(only ? *only : colour);
            painter.drawText(QPointF(x, baseline) + offset, text);
            x += metrics.horizontalAdvance(text);
        }
    };
    if (shadow)
        drawLine(shadow->offset, &shadow->color);
    drawLine(QPointF(), nullptr);
}

} // namespace

GameOverlayView::GameOverlayView(GameSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(&session)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // update() only queues a paint, so several changes before the next event loop pass cost one
    // repaint.
    connect(&session, &GameSession::changed, this, qOverload<>(&QWidget::update));
}

int GameOverlayView::countdownDigit(double seconds)
{
    // Each digit lasts 0.8 s: 2.4 s left gives 3, 1.6 gives 2, and the lower bound keeps 0 s at 1.
    return std::max(1, int(std::ceil(seconds / 0.8)));
}

void GameOverlayView::paintEvent(QPaintEvent* /*event*/)
{
    // The pointer clears itself when the session is destroyed, and a paint may still arrive after
    // that.
    if (!session_)
        return;
    const GameSession& session = *session_;
    const GameBase& game = session.game();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // With a pixel layer the background stays transparent, so that what lies beneath this widget
    // shows.
    if (!game.usesPixelLayer())
        painter.fillRect(rect(), game.backdropColor());

    for (const GameBox& box : game.boxes) {
        QPainterPath shape;
        shape.addRoundedRect(box.rect, box.radius, box.radius);
        painter.fillPath(shape, box.color);
        if (box.stroke) {
            QPainterPath inner;
            // A 2-wide pen straddles its path, so insetting by 1 keeps the outline within the box.
            // The radius shrinks by the same 1 to stay concentric, 18 becoming 17, and stops at 0
            // for square corners.
            inner.addRoundedRect(box.rect.adjusted(1, 1, -1, -1), std::max(0.0, box.radius - 1),
                                 std::max(0.0, box.radius - 1));
            painter.strokePath(inner, QPen(*box.stroke, 2));
        }
    }

    painter.setPen(Qt::NoPen);
    for (const GameDot& dot : game.dots) {
        painter.setBrush(dot.color);
        painter.drawEllipse(dot.center, dot.radius, dot.radius);
    }

    // Keeps the clip, opacity and scaling hint to the sprites; the texts and sparks below are
    // drawn without them.
    painter.save();
    if (game.clipRect) {
        QPainterPath clip;
        clip.addRoundedRect(*game.clipRect, 18, 18);
        painter.setClipPath(clip);
    }
    // Pixel art stays sharp: no smoothing when scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const GameSprite& sprite : game.sprites) {
        if (sprite.image.isNull())
            continue;
        painter.setOpacity(std::clamp(sprite.opacity, 0.0, 1.0));
        // The target is centred on the origin, so after the translation a flip mirrors the sprite
        // about its own centre and doesn't move it.
        const QRectF target(-sprite.size.width() / 2, -sprite.size.height() / 2, sprite.size.width(),
                            sprite.size.height());
        painter.save();
        painter.translate(sprite.center);
        if (sprite.flip)
            painter.scale(-1, 1);
        painter.drawImage(target, sprite.image);
        painter.restore();
    }
    painter.restore();

    for (const GameText& text : game.texts)
        drawRuns(painter, text.parts, text.center, gameFont(text.size, QFont::Black),
                 Shadow{QColor(0, 0, 0, 153), QPointF(0, 1)});

    const GameSession::Phase& phase = session.phase();
    if (phase.kind == GameSession::Phase::countdown && !game.usesPixelLayer()) {
        // The middle of the game's own screen, which is the coordinate space of everything drawn
        // here.
        const QPointF middle(game.screen.width() / 2, game.screen.height() / 2);
        drawRuns(painter, {{QString::number(countdownDigit(phase.left)), Qt::white}}, middle,
                 gameFont(96, QFont::Black), std::nullopt);
    }

    // Needed again because drawRuns() leaves a text colour as the pen, which would outline the
    // sparks.
    painter.setPen(Qt::NoPen);
    for (const GameSession::Spark& spark : session.sparks()) {
        QColor colour = spark.color;
        // A spark keeps its full alpha until about 0.71 s of life remain, then fades evenly: at
        // 0.5 s it has 0.7 of it.
        colour.setAlphaF(float(std::min(spark.life * 1.4, 1.0)) * colour.alphaF());
        painter.setBrush(colour);
        painter.drawEllipse(spark.position, 3, 3);
    }
}
