#include "games/overlay/GameOverlayView.h"

#include "games/overlay/GameHud.h"
#include "shell/AlphaOutline.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QFont digitFont()
{
    return UiFont::rounded(96, QFont::Black);
}

// The game's sprites show inside its clip rectangle with these corners.
constexpr double clipRadius = 18;

// How a sprite is clipped: a mask of the rounded rectangle costs as much as
// filling it, so it is made only for a sprite that reaches into a corner.
enum class Clip { none, edge, corner, outside };

Clip clipNeeded(const QRectF& clip, const QRectF& sprite)
{
    if (!clip.intersects(sprite))
        return Clip::outside;
    const QSizeF corner(clipRadius, clipRadius);
    for (const QPointF at : {clip.topLeft(), QPointF(clip.right() - clipRadius, clip.top()),
                             QPointF(clip.left(), clip.bottom() - clipRadius),
                             QPointF(clip.right() - clipRadius, clip.bottom() - clipRadius)})
        if (QRectF(at, corner).intersects(sprite))
            return Clip::corner;
    return clip.contains(sprite) ? Clip::none : Clip::edge;
}

void drawBox(QPainter& painter, GamePlate& plates, const GameBox& box)
{
    if (box.radius <= 0 && !box.stroke)
        painter.fillRect(box.rect, plates.face(box.color));
    else
        plates.draw(painter, box.rect, box.radius, box.color, box.stroke);
}

// The texts' shadow, and the countdown digit's soft glow.
const GameLines::Shadow textShadow{QColor::fromRgbF(0, 0, 0, 0.6f), QPointF(0, 1)};
// The plate under a text over busy art: dark enough for white and grey text to read.
const QColor textPlate = QColor::fromRgbF(0.04f, 0.03f, 0.08f, 0.72f);
const GameLines::Shadow digitGlow{QColor::fromRgbF(0, 0, 0, 0.33f), QPointF(), 8};

// Where the countdown draws `digit`, in the middle of the screen, glow included.
QRectF digitArea(const GameBase& game, int digit)
{
    return GameLines::bounds({{QString::number(digit), Qt::white}},
                             QPointF(game.screen.width() / 2, game.screen.height() / 2), digitFont())
        .adjusted(-digitGlow.blur, -digitGlow.blur, digitGlow.blur, digitGlow.blur);
}

} // namespace

GameOverlayView::GameOverlayView(GameSession& session, OverlayActions actions, QWidget* parent)
    : QWidget(parent)
    , session_(&session)
    , card_(new ResultCardView(std::move(actions), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&session, &GameSession::changed, this, &GameOverlayView::sessionChanged);
    sessionChanged();
}

int GameOverlayView::countdownDigit(double seconds)
{
    return std::max(1, int(std::ceil(seconds / 0.8)));
}

QFont GameOverlayView::textFont(double size)
{
    return UiFont::roundedEmoji(size, QFont::ExtraBold);
}

QRectF GameOverlayView::textBounds(const GameText& text)
{
    const QRectF lines = GameLines::bounds(text.parts, text.center, textFont(text.size));
    const double pad = 0.3 * text.size;
    return lines.adjusted(-2 * pad, -pad, 2 * pad, pad);
}

void GameOverlayView::setComposited(bool composited)
{
    if (composited == composited_)
        return;
    composited_ = composited;
    plates_.setOpaqueFaces(!composited);
    // The still layer holds the boxes in the faces they had.
    layer_ = {};
    update();
}

bool GameOverlayView::plated(const GameText& text, const GameBase& game) const
{
    if (text.plate)
        return true;
    // Over a dimming the window shows, or on a box it shows, a text reads as
    // it is; over the bare desktop it might not.
    if (composited_ || game.backdropColor().alpha() >= AlphaOutline::threshold)
        return false;
    const QRectF bounds = GameLines::bounds(text.parts, text.center, textFont(text.size));
    return std::none_of(game.boxes.begin(), game.boxes.end(), [&](const GameBox& box) {
        return plates_.face(box.color).alpha() >= AlphaOutline::threshold && box.rect.contains(bounds);
    });
}

std::optional<QRectF> GameOverlayView::digitBounds(const GameSession& session)
{
    const GameBase& game = session.game();
    if (session.phase().kind != GameSession::Phase::countdown || game.usesPixelLayer())
        return std::nullopt;
    return digitArea(game, countdownDigit(session.phase().left));
}

QRectF GameOverlayView::countdownArea(const GameBase& game)
{
    return digitArea(game, 1) | digitArea(game, 2) | digitArea(game, 3);
}

QPointF GameOverlayView::clearOfCountdown(const GameBase& game, const GameText& text)
{
    const QRectF written = textBounds(text);
    const QRectF digits = countdownArea(game);
    if (!written.intersects(digits))
        return text.center;
    return text.center + QPointF(0, digits.bottom() + 4 - written.top());
}

void GameOverlayView::sessionChanged()
{
    const GameSession& session = *session_;
    // Within a phase only what moved is painted again (the backdrop under
    // it too): most of a full-screen frame stays as it was.
    if (const auto region = repaints_.next(session, sizes_))
        update(*region);
    else
        update();
    const auto& result = session.result();
    if (session.phase().kind != GameSession::Phase::over || !result) {
        shown_.reset();
        card_->hide();
        return;
    }
    const Shown now{session.kind(), *result, session.cup()};
    if (shown_ == now)
        return;
    shown_ = now;
    const GameBase& game = session.game();
    card_->setCard(ResultCard::make(session.kind(), game, *result, session.cup()));
    const QPointF middle(game.screen.width() / 2, game.screen.height() / 2);
    card_->move((middle - QPointF(card_->width() / 2.0, card_->height() / 2.0)).toPoint());
    card_->show();
}

std::size_t GameOverlayView::paintStill(QPainter& painter, const QRegion& region, const GameBase& game)
{
    const std::vector<GameBox>& boxes = game.boxes;
    stillFor_.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        stillFor_[i] = i < lastBoxes_.size() && boxes[i] == lastBoxes_[i] ? stillFor_[i] + 1 : 0;
    lastBoxes_ = boxes;
    std::size_t still = 0;
    while (still < boxes.size() && stillFor_[still] >= stillAfter)
        ++still;
    const bool kept = layer_.backdrop == game.backdropColor() && layer_.ratio == devicePixelRatioF() &&
                      layer_.boxes.size() <= boxes.size() &&
                      std::equal(layer_.boxes.begin(), layer_.boxes.end(), boxes.begin());
    if (!kept || still > layer_.boxes.size())
        makeLayer(game, still);

    // The window is cleared before each paint, so the dimming and the layer
    // are written as they are, not blended.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : region.subtracted(layer_.bounds))
        painter.fillRect(part, layer_.backdrop);
    // Laid part by part under a plain rectangle clip: clipped by the whole
    // region, the raster engine walks every line of the picture.
    if (!layer_.image.isNull())
        for (const QRect& part : region.intersected(layer_.bounds)) {
            painter.setClipRect(part);
            painter.drawImage(layer_.bounds.topLeft(), layer_.image);
        }
    painter.restore();
    return layer_.boxes.size();
}

void GameOverlayView::makeLayer(const GameBase& game, std::size_t count)
{
    layer_.backdrop = game.backdropColor();
    layer_.ratio = devicePixelRatioF();
    layer_.boxes.assign(game.boxes.begin(), game.boxes.begin() + std::ptrdiff_t(count));
    QRectF bounds;
    for (const GameBox& box : layer_.boxes)
        bounds |= box.rect;
    layer_.bounds = bounds.toAlignedRect().intersected(rect());
    layer_.image = QImage();
    if (layer_.bounds.isEmpty())
        return;
    QImage image((QSizeF(layer_.bounds.size()) * layer_.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(layer_.ratio);
    image.fill(layer_.backdrop);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-layer_.bounds.topLeft());
    for (const GameBox& box : layer_.boxes)
        drawBox(painter, plates_, box);
    painter.end();
    layer_.image = image;
    ++layersMade_;
}

void GameOverlayView::paintEvent(QPaintEvent* event)
{
    if (!session_)
        return;
    const GameSession& session = *session_;
    const GameBase& game = session.game();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A pixel game's frame lies under the overlay: no dimming, no layer.
    const std::size_t laid = game.usesPixelLayer() ? 0 : paintStill(painter, event->region(), game);
    for (std::size_t i = laid; i < game.boxes.size(); ++i)
        drawBox(painter, plates_, game.boxes[i]);

    painter.setPen(Qt::NoPen);
    for (const GameDot& dot : game.dots) {
        painter.setBrush(dot.color);
        painter.drawEllipse(dot.center, dot.radius, dot.radius);
    }

    painter.save();
    // Pixel art stays sharp: no smoothing when scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const GameSprite& sprite : game.sprites) {
        if (sprite.image.isNull())
            continue;
        const QRectF target(-sprite.size.width() / 2, -sprite.size.height() / 2, sprite.size.width(),
                            sprite.size.height());
        const Clip clip = game.clipRect ? clipNeeded(*game.clipRect, target.translated(sprite.center)) : Clip::none;
        if (clip == Clip::outside)
            continue;
        painter.save();
        // Each sprite under a clip of its own, which the repaint always
        // covers: clipped by a region of several rectangles, Qt scales it
        // by another path, which places its edges differently on fractions
        // of a pixel (and passes every line through its thread pool).
        painter.setClipRect(RepaintTracker::area(sprite));
        if (clip == Clip::edge) {
            painter.setClipRect(*game.clipRect, Qt::IntersectClip);
        } else if (clip == Clip::corner) {
            QPainterPath rounded;
            rounded.addRoundedRect(*game.clipRect, clipRadius, clipRadius);
            painter.setClipPath(rounded, Qt::IntersectClip);
        }
        painter.setOpacity(std::clamp(sprite.opacity, 0.0, 1.0));
        painter.translate(sprite.center);
        if (sprite.flip)
            painter.scale(-1, 1);
        painter.drawImage(target, sprite.image);
        painter.restore();
    }
    painter.restore();

    for (const GameText& text : game.texts) {
        if (plated(text, game)) {
            // A text fading as a whole takes its plate with it: a plate at
            // full strength under faint letters reads as an empty box.
            painter.setOpacity(GameLines::opacity(text.parts).value_or(1.0));
            plates_.draw(painter, sizes_.bounds(text), 0.6 * text.size, textPlate, std::nullopt);
            painter.setOpacity(1);
        }
        lines_.draw(painter, text.parts, text.center, textFont(text.size), textShadow);
    }

    GameHud::paint(painter, plates_, GameHud::items(session.kind(), game), GameHud::centre(game));

    const GameSession::Phase& phase = session.phase();
    if (phase.kind == GameSession::Phase::countdown && !game.usesPixelLayer()) {
        const QPointF middle(game.screen.width() / 2, game.screen.height() / 2);
        lines_.draw(painter, {{QString::number(countdownDigit(phase.left)), Qt::white}}, middle, digitFont(),
                    digitGlow);
    }

    painter.setPen(Qt::NoPen);
    for (const GameSession::Spark& spark : session.sparks()) {
        QColor colour = spark.color;
        colour.setAlphaF(float(std::min(spark.life * 1.4, 1.0)) * colour.alphaF());
        painter.setBrush(colour);
        painter.drawEllipse(spark.position, 3, 3);
    }
}
