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

bool ShelfPanel::typedInto() const
{
    return typing() && typedField_ && typedField_ == QApplication::focusWidget();
}

void ShelfPanel::textEntered()
{
    if (typing())
        typedField_ = QApplication::focusWidget();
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

void ShelfPanel::hideEvent(QHideEvent* event)
{
    typedField_ = nullptr;
    NotchPanel::hideEvent(event);
}

bool ShelfPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own copy of a press comes after the window manager's raise.
    if (event->type() == QEvent::MouseButtonPress)
        OverlayWindow::restack();
    // The window's copy of a key, on its way to the field with the keyboard:
    // a letter or a deletion is typing, a move or a modifier is not.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QString text = key.text();
        if ((!text.isEmpty() && text.front().isPrint()) || key.key() == Qt::Key_Backspace ||
            key.key() == Qt::Key_Delete)
            textEntered();
    }
    return NotchPanel::eventFilter(watched, event);
}
