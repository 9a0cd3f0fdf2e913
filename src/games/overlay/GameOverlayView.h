#pragma once

#include "games/engine/GameSession.h"
#include "games/overlay/GameLines.h"
#include "games/overlay/GamePlate.h"
#include "games/overlay/RepaintTracker.h"
#include "games/overlay/ResultCardView.h"
#include "games/overlay/TextSizes.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

// Draws the running game over the whole screen, back to front: the dimming,
// the game's boxes, dots, sprites and texts, the heads-up display, the
// countdown digit, the firework sparks and, once the game is over, the
// result card. Repaints whenever the session changes.
class GameOverlayView : public QWidget {
    Q_OBJECT
public:
    GameOverlayView(GameSession& session, OverlayActions actions, QWidget* parent = nullptr);

    // The digit shown with `seconds` of countdown left: 3, 2, 1.
    static int countdownDigit(double seconds);
    // The type of the game's texts at a size in points.
    static QFont textFont(double size);
    // What a text covers: its lines and the plate round them, which it may
    // be drawn on.
    static QRectF textBounds(const GameText& text);
    // Where the countdown digit is drawn, glow included; none when there is none.
    static std::optional<QRectF> digitBounds(const GameSession& session);
    // Where any of the three digits would be drawn over the game, glow
    // included.
    static QRectF countdownArea(const GameBase& game);
    // Where a line the game shows through the countdown (its keys) goes:
    // where it stands, or just under the digits where they would cover it.
    static QPointF clearOfCountdown(const GameBase& game, const GameText& text);

    // Whether the desktop's compositing manager runs (as the view assumes
    // until told). Without one the window shows only what is at least three
    // quarters opaque: the dimming is left out, the plates are drawn opaque,
    // and a text that would lie over the bare desktop gets a plate of its own.
    void setComposited(bool composited);

    // The result card, shown while the game is over.
    ResultCardView* card() const { return card_; }

    // Paints after which a box that has not changed joins the still layer.
    static constexpr int stillAfter = 30;
    // Times the still layer was made, to tell a kept one from one made again.
    int layersMade() const { return layersMade_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sessionChanged();
    // Whether a text is drawn on a plate of its own.
    bool plated(const GameText& text, const GameBase& game) const;
    // Lays down the dimming and the leading boxes that have held still,
    // from one picture; returns how many boxes it laid.
    std::size_t paintStill(QPainter& painter, const QRegion& region, const GameBase& game);
    // Makes the picture of the dimming and the first `count` boxes.
    void makeLayer(const GameBase& game, std::size_t count);

    QPointer<GameSession> session_;
    bool composited_ = true;
    ResultCardView* card_;
    GamePlate plates_;
    GameLines lines_;
    TextSizes sizes_;
    // What the card shows, to rebuild it only when that changes.
    struct Shown {
        GameKind kind;
        GameSession::Result result;
        int cup;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
    RepaintTracker repaints_;

    // A game's field stays as it is under the few things that move over it:
    // the dimming and the boxes that have not changed for a while are kept
    // as one picture, laid down with one copy instead of a fill and a blend
    // of the whole field every frame. It covers only their bounds.
    struct Layer {
        QImage image;
        QRect bounds;
        QColor backdrop;
        double ratio = 0;
        std::vector<GameBox> boxes;
    };
    Layer layer_;
    int layersMade_ = 0;
    // The boxes of the last paint, and for how many paints each has held still.
    std::vector<GameBox> lastBoxes_;
    std::vector<int> stillFor_;
};
