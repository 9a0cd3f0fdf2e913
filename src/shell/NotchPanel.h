#pragma once

#include "platform/core/Geometry.h"

#include <QPointer>
#include <QWidget>

class QWindow;

// The borderless overlay panel that the notch panel and the other overlays
// are built on: transparent, shadowless, never activated by showing (and,
// unless made to take the keyboard when asked, never focused), above
// ordinary windows on every desktop, out of the task bar and the window
// switcher, and letting the mouse through until told otherwise. Its frame is
// in model coordinates. Its X window is made when it first shows (or when its
// window is first asked for): an overlay that never shows costs none.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    // Whether the panel may take the keyboard: never, or when asked (it is
    // still not activated by being shown).
    enum class Focus { never, whenAsked };

    explicit NotchPanel(const Rect& contentRect, Focus focus = Focus::never);

    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame);

    // The view fills the panel and follows its size; it never sizes the panel.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return content_; }

    bool ignoresMouseEvents() const { return ignoresMouse_; }
    void setIgnoresMouseEvents(bool ignores);

    int level() const { return level_; }
    void setLevel(int level);

    // The native window, made now if it was not yet, with the panel's level
    // and mouse handling on it.
    QWindow& nativeWindow();

    // Shows the panel without activating the application and stacks it by level.
    void orderFrontRegardless();

Q_SIGNALS:
    // The frame moved or changed size.
    void frameChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Once, when the native window has just been made.
    virtual void windowMade(QWindow&) {}

private:
    Rect frame_;
    QPointer<QWidget> content_;
    int level_;
    bool ignoresMouse_ = true;
    bool windowSetUp_ = false;
};
