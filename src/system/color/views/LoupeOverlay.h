#pragma once

#include "system/color/ColorFormat.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QScreen;

// One screen's picture, frozen as it was when the pick began, in a frameless
// full-screen window; the loupe (LoupeGlass) follows the pointer over it. A
// left click (or Return) picks the centre pixel; Escape or a right click
// cancel.
class LoupeOverlay final : public QWidget {
    Q_OBJECT
public:
    LoupeOverlay(QScreen& screen, QImage picture, ColorFormat format);

    // The colour of the device pixel under a point of this window.
    std::optional<quint32> colorAt(QPoint point) const;

    // A pixel was picked, or the user gave up (nothing).
    std::function<void(std::optional<quint32> color)> onEnd;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void end(std::optional<quint32> color);
    QPoint devicePixel(QPoint point) const;
    QRect loupeRect() const;

    QImage picture_;
    ColorFormat format_;
    std::optional<QPoint> pointer_;
    bool ended_ = false;
};
