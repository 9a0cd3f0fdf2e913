/*
 * Hosts a game in a top-level window and stacks its layers: the panel's own backdrop, an optional
 * pixel frame view, and the overlay on top. Whether the pixel view exists is settled in the
 * constructor, and the later methods use its null pointer as the test for a pixel-layer game. The
 * panel owns its child views but only observes the session.
 */
#include "games/engine/GamePanel.h"

#include "games/overlay/GameOverlayView.h"
#include "games/engine/GameSession.h"
#include "games/engine/PixelFrameView.h"
#include "platform/linux/QtScreens.h"
#include "platform/x11/OverlayWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QWindow>

GamePanel::GamePanel(GameSession& session, const Rect& frame, OverlayActions actions)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , session_(&session)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing merely hides the panel, so its owner's pointer stays valid and the owner decides
    // when to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Kestrova"));
    setGeometry(QtScreens::desktopSpace().toQt(frame).toRect());

    const GameBase& game = session.game();
    if (game.usesPixelLayer()) {
        pixelView_ = new PixelFrameView(this);
        pixelView_->setGeometry(game.pixelRect.toRect());
        // Shows a frame the game has already drawn, instead of black until the next one arrives.
        if (!game.pixelFrame.isNull())
            pixelView_->setFrame(game.pixelFrame);
    }
    // Created after the pixel view because later siblings stack above earlier ones.
    overlay_ = new GameOverlayView(session, std::move(actions), this);
    overlay_->setGeometry(rect());
}

void GamePanel::open()
{
    // Must come first: showing creates the native window, and windowHandle() is null until then.
    showFullScreen();
    // Over the notch panel and every other overlay, also when they restack later.
    OverlayWindow::setLevel(*windowHandle(), WindowLevel::game);
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

bool GamePanel::owns(const QObject* receiver) const
{
    // Qt delivers input to the native QWindow as well as to widgets, so both count. Before the
    // panel is shown there is no handle, and the check keeps a null receiver from matching it.
    if (receiver == this || (windowHandle() && receiver == windowHandle()))
        return true;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->window() == this;
}

QPointF GamePanel::pointer() const
{
    return mapFromGlobal(QCursor::pos());
}

void GamePanel::showPixelFrame(const QImage& frame)
{
    if (pixelView_)
        pixelView_->setFrame(frame);
}

void GamePanel::paintEvent(QPaintEvent* /*event*/)
{
    // Without a pixel view the panel paints nothing itself and stays transparent.
    if (!pixelView_ || !session_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), session_->game().backdropColor());
}

void GamePanel::closeEvent(QCloseEvent* /*event*/)
{
    // Accepted: the application's quit asks every window to close, and a
    // refusal here kept it from quitting while a game was open.
    Q_EMIT closeRequested();
}
