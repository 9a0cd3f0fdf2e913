#include "games/overlay/GameOverlayView.h"

#include "games/overlay/GameHud.h"
#include "games/overlay/SoftShadow.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Shadow {
    QColor color;
    QPointF offset;
};

// The line's text of all its runs, in one painter call per run.
void drawRuns(QPainter& painter, const QList<QPair<QString, QColor>>& parts, QPointF center, const QFont& font,
              std::optional<Shadow> shadow)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const auto& part : parts)
        width += metrics.horizontalAdvance(part.first);
    const double baseline = center.y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(font);
    const auto drawLine = [&](QPointF offset, const QColor* only) {
        double x = center.x() - width / 2;
        for (const auto& [text, colour] : parts) {
            if (!text.isEmpty()) {
                painter.setPen(only ? *only : colour);
                painter.drawText(QPointF(x, baseline) + offset, text);
            }
            x += metrics.horizontalAdvance(text);
        }
    };
    if (shadow)
        drawLine(shadow->offset, &shadow->color);
    drawLine(QPointF(), nullptr);
}

QFont digitFont()
{
    return UiFont::rounded(96, QFont::Black);
}

// The countdown digit's soft glow: its outline blurred over 8 points, made
// once per digit. Drawn with its middle on the digit's middle.
const QImage& digitShadow(int digit)
{
    static QHash<int, QImage> made;
    auto found = made.find(digit);
    if (found != made.end())
        return *found;
    const QFont font = digitFont();
    const QFontMetricsF metrics(font);
    const QString text = QString::number(digit);
    constexpr int room = 12;
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * room, metrics.height() + 2 * room);
    QImage mask(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(room, room + metrics.ascent()), text);
    painter.end();
    return *made.insert(digit, SoftShadow::blurred(mask, 8, QColor::fromRgbF(0, 0, 0, 0.33f)));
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

void GameOverlayView::sessionChanged()
{
    update();
    const GameSession& session = *session_;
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

void GameOverlayView::paintEvent(QPaintEvent* /*event*/)
{
    if (!session_)
        return;
    const GameSession& session = *session_;
    const GameBase& game = session.game();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (!game.usesPixelLayer())
        painter.fillRect(rect(), game.backdropColor());

    for (const GameBox& box : game.boxes) {
        QPainterPath shape;
        shape.addRoundedRect(box.rect, box.radius, box.radius);
        painter.fillPath(shape, box.color);
        if (box.stroke) {
            QPainterPath inner;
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
        drawRuns(painter, text.parts, text.center, UiFont::rounded(text.size, QFont::ExtraBold),
                 Shadow{QColor::fromRgbF(0, 0, 0, 0.6f), QPointF(0, 1)});

    GameHud::paint(painter, GameHud::items(session.kind(), game),
                   QPointF(game.screen.width() / 2, game.tongueBottom() + 20));

    const GameSession::Phase& phase = session.phase();
    if (phase.kind == GameSession::Phase::countdown && !game.usesPixelLayer()) {
        const QPointF middle(game.screen.width() / 2, game.screen.height() / 2);
        const int digit = countdownDigit(phase.left);
        const QImage& glow = digitShadow(digit);
        painter.drawImage(middle - QPointF(glow.width() / 2.0, glow.height() / 2.0), glow);
        drawRuns(painter, {{QString::number(digit), Qt::white}}, middle, digitFont(), std::nullopt);
    }

    painter.setPen(Qt::NoPen);
    for (const GameSession::Spark& spark : session.sparks()) {
        QColor colour = spark.color;
        colour.setAlphaF(float(std::min(spark.life * 1.4, 1.0)) * colour.alphaF());
        painter.setBrush(colour);
        painter.drawEllipse(spark.position, 3, 3);
    }
}
