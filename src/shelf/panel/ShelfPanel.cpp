#include "shelf/panel/ShelfPanel.h"

#include "platform/x11/OverlayWindow.h"
#include "shelf/panel/QuickLookPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

ShelfPanel::ShelfPanel()
    : NotchPanel(Rect{}, Focus::whenAsked)
    , quickLook_(std::make_unique<QuickLookPanel>())
{
    setLevel(WindowLevel::floating);
    setIgnoresMouseEvents(false);
    setWindowTitle(QStringLiteral("Полка"));
}

void ShelfPanel::windowMade(QWindow& window) { window.installEventFilter(this); }

ShelfPanel::~ShelfPanel() = default;

void ShelfPanel::makeKey()
{
    activateWindow();
    nativeWindow().requestActivate();
}

bool ShelfPanel::typing() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Text fields are the widgets that take an input method's text.
    return isKey() && focus && focus->window() == this && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

void ShelfPanel::clearFirstResponder()
{
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

void ShelfPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && onEscape) {
        onEscape();
        return;
    }
    NotchPanel::keyPressEvent(event);
}

void ShelfPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            OverlayWindow::restack();
        else if (onResignKey)
            onResignKey();
    }
    NotchPanel::changeEvent(event);
}

bool ShelfPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own copy of a press comes after the window manager's raise.
    if (event->type() == QEvent::MouseButtonPress)
        OverlayWindow::restack();
    return NotchPanel::eventFilter(watched, event);
}
