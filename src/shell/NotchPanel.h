#pragma once

#include "platform/core/Geometry.h"

#include <QPointer>
#include <QWidget>

// The borderless overlay panel that the notch panel and the other overlays
// are built on: transparent, shadowless, never activated by showing (and,
// unless made to take the keyboard when asked, never focused), above
// ordinary windows on every desktop, out of the task bar and the window
// switcher, and letting the mouse through until told otherwise. Its frame is
// in model coordinates.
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

    bool ignoresMouseEvents() const;
    void setIgnoresMouseEvents(bool ignores);

    int level() const;
    void setLevel(int level);

    // Shows the panel without activating the application and stacks it by level.
    void orderFrontRegardless();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Rect frame_;
    QPointer<QWidget> content_;
};
