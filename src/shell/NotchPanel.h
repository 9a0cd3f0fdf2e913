#pragma once

#include "platform/core/Geometry.h"

#include <QPointer>
#include <QWidget>

// The borderless overlay panel that the notch panel and the other overlays
// are built on: transparent, shadowless, never focused or activated, above
// ordinary windows on every desktop, out of the task bar and the window
// switcher, and letting the mouse through until told otherwise. Its frame is
// in model coordinates.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotchPanel(const Rect& contentRect);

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
