#pragma once

#include "games/engine/GameSession.h"
#include "games/overlay/GameLines.h"
#include "games/overlay/GamePlate.h"
#include "games/overlay/ResultCardView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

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
    // Where the overlay draws the session over its backdrop: the game's lists,
    // the heads-up display, the countdown digit and the sparks. A frame of the
    // same phase repaints only this and what the frame before covered.
    static QRect drawnBounds(const GameSession& session);

    // The result card, shown while the game is over.
    ResultCardView* card() const { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sessionChanged();

    QPointer<GameSession> session_;
    ResultCardView* card_;
    GamePlate plates_;
    GameLines lines_;
    // What the card shows, to rebuild it only when that changes.
    struct Shown {
        GameKind kind;
        GameSession::Result result;
        int cup;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
    // What the last frame drew, and in which phase.
    QRect lastDrawn_;
    std::optional<GameSession::Phase::Kind> lastPhase_;
};
