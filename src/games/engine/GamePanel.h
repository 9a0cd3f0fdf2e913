#pragma once

#include "games/overlay/ResultCardView.h"
#include "platform/core/Geometry.h"

#include <QPointer>
#include <QWidget>

class GameSession;
class GameOverlayView;
class PixelFrameView;

// The full-screen panel a game runs in: frameless, above other windows,
// taking the keyboard. A pixel-layer game gets its frame view under the
// overlay, with the panel itself dimming the desktop behind it.
class GamePanel : public QWidget {
    Q_OBJECT
public:
    // `frame` is the screen's frame in global coordinates (y up); `actions`
    // are the result card's buttons.
    GamePanel(GameSession& session, const Rect& frame, OverlayActions actions);

    // Shows the panel over the whole screen, in front, with the keyboard.
    void open();
    // Whether an event for `receiver` is this panel's.
    bool owns(const QObject* receiver) const;
    // The pointer in game coordinates.
    QPointF pointer() const;
    void showPixelFrame(const QImage& frame);

    PixelFrameView* pixelView() const { return pixelView_; }
    GameOverlayView* overlay() const { return overlay_; }

Q_SIGNALS:
    // The window manager asked to close the panel (a close shortcut): the
    // controller closes the game instead.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<GameSession> session_;
    PixelFrameView* pixelView_ = nullptr;
    GameOverlayView* overlay_ = nullptr;
};
