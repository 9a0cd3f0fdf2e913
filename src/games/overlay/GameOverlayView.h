#pragma once

#include "games/engine/GameSession.h"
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

    // The result card, shown while the game is over.
    ResultCardView* card() const { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sessionChanged();

    QPointer<GameSession> session_;
    ResultCardView* card_;
    // What the card shows, to rebuild it only when that changes.
    struct Shown {
        GameKind kind;
        GameSession::Result result;
        int cup;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
};
