#pragma once

#include <QPointer>
#include <QWidget>

class GameSession;

// Draws the running game over the whole screen, back to front: the dimming,
// the game's boxes, dots, sprites and texts, the countdown digit and the
// firework sparks. Repaints whenever the session changes.
class GameOverlayView : public QWidget {
    Q_OBJECT
public:
    explicit GameOverlayView(GameSession& session, QWidget* parent = nullptr);

    // The digit shown with `seconds` of countdown left: 3, 2, 1.
    static int countdownDigit(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<GameSession> session_;
};
