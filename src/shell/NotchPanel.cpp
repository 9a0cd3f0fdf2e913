/*
 * Holds an overlay's frame, stacking level and click-through and carries them over to its native
 * window. Level and click-through are kept in members first, since that window may not exist yet.
 * `nativeWindow` makes it, applies what was kept and calls `windowMade` once; from then on the
 * setters pass changes straight on. Showing the panel goes through `nativeWindow` too, so the
 * set-up is done by then.
 */
#include "shell/NotchPanel.h"

#include "platform/linux/QtScreens.h"
#include "platform/x11/OverlayWindow.h"

#include <QWindow>

namespace {

Qt::WindowFlags panelFlags(NotchPanel::Focus focus)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (focus == NotchPanel::Focus::never)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

NotchPanel::NotchPanel(const Rect& contentRect, Focus focus)
    : QWidget(nullptr, panelFlags(focus))
    , level_(WindowLevel::notch)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (focus == Focus::never) {
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setFocusPolicy(Qt::NoFocus);
    }
    setMouseTracking(true);
    setFrame(contentRect);
}

QWindow& NotchPanel::nativeWindow()
{
    if (!windowHandle())
        winId();
    QWindow& window = *windowHandle();
    if (!windowSetUp_) {
        // Before the window is mapped, so it shows at its level and lets the
        // mouse through from its first frame.
        windowSetUp_ = true;
        OverlayWindow::setLevel(window, level_);
        OverlayWindow::setClickThrough(window, ignoresMouse_);
        // `windowSetUp_` is already true here, so an override may call the setters or
        // `nativeWindow` without starting the set-up again.
        windowMade(window);
    }
    return window;
}

void NotchPanel::setFrame(const Rect& frame)
{
    const bool moved = frame != frame_;
    frame_ = frame;
    // Set even for an equal frame, as the mapping from model coordinates is asked for anew; only
    // the signal waits for a real change.
    setGeometry(QtScreens::desktopSpace().toQt(frame).toRect());
    if (moved)
        Q_EMIT frameChanged();
}

void NotchPanel::setContentView(QWidget* view)
{
    // The panel owns its view. The old one is deleted later, not at once, so it can be replaced
    // from within its own event; the same view passed again is kept.
    if (content_ && content_ != view)
        content_->deleteLater();
    content_ = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void NotchPanel::setIgnoresMouseEvents(bool ignores)
{
    ignoresMouse_ = ignores;
    if (windowSetUp_)
        OverlayWindow::setClickThrough(*windowHandle(), ignores);
}

void NotchPanel::setLevel(int level)
{
    level_ = level;
    if (windowSetUp_)
        OverlayWindow::setLevel(*windowHandle(), level);
}

void NotchPanel::orderFrontRegardless()
{
    show();
    OverlayWindow::restack();
}

void NotchPanel::showEvent(QShowEvent* event)
{
    OverlayWindow::prepareToShow(nativeWindow());
    QWidget::showEvent(event);
}

void NotchPanel::resizeEvent(QResizeEvent* event)
{
    if (content_)
        content_->setGeometry(rect());
    QWidget::resizeEvent(event);
}
