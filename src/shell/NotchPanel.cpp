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
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (focus == Focus::never) {
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setFocusPolicy(Qt::NoFocus);
    }
    setMouseTracking(true);
    setFrame(contentRect);
    // The native window exists from here on, so the input shape and the
    // level are set on the window that will be shown.
    winId();
    OverlayWindow::setLevel(*windowHandle(), WindowLevel::notch);
    setIgnoresMouseEvents(true);
}

void NotchPanel::setFrame(const Rect& frame)
{
    frame_ = frame;
    setGeometry(QtScreens::desktopSpace().toQt(frame).toRect());
}

void NotchPanel::setContentView(QWidget* view)
{
    if (content_ && content_ != view)
        content_->deleteLater();
    content_ = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

bool NotchPanel::ignoresMouseEvents() const { return OverlayWindow::isClickThrough(*windowHandle()); }

void NotchPanel::setIgnoresMouseEvents(bool ignores) { OverlayWindow::setClickThrough(*windowHandle(), ignores); }

int NotchPanel::level() const { return OverlayWindow::level(*windowHandle()); }

void NotchPanel::setLevel(int level) { OverlayWindow::setLevel(*windowHandle(), level); }

void NotchPanel::orderFrontRegardless()
{
    show();
    OverlayWindow::restack();
}

void NotchPanel::showEvent(QShowEvent* event)
{
    OverlayWindow::prepareToShow(*windowHandle());
    QWidget::showEvent(event);
}

void NotchPanel::resizeEvent(QResizeEvent* event)
{
    if (content_)
        content_->setGeometry(rect());
    QWidget::resizeEvent(event);
}
