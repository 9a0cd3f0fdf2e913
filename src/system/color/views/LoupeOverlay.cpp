/*
 * Shows a still picture of one screen and turns the user's input into a single answer through
 * onEnd. Pointer events move pointer_, which places the loupe and is empty while the pointer is
 * elsewhere. Clicks, keys, closing and hiding all lead to end(), which lets only the first of them
 * through.
 */
#include "system/color/views/LoupeOverlay.h"

#include "system/color/views/LoupeGlass.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

LoupeOverlay::LoupeOverlay(QScreen& screen, QImage picture, ColorFormat format)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , picture_(std::move(picture))
    , format_(format)
{
    // Closing only hides the window; deleting it is left to whoever made it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // paintEvent() fills the whole window, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Kestrova"));
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setScreen(&screen);
    setGeometry(screen.geometry());
    // The loupe shows from the first paint, before any mouse move, if the pointer is on this
    // screen.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at))
        pointer_ = at;
}

QPoint LoupeOverlay::devicePixel(QPoint point) const
{
    // The picture holds the screen's device pixels; the window counts points.
    const double ratio = picture_.isNull() || width() <= 0 ? 1.0 : double(picture_.width()) / width();
    // A picture 3840 wide in a window 1920 wide has ratio 2, so point 101 maps to device pixel
    // 202.
    return {int(std::floor(point.x() * ratio)), int(std::floor(point.y() * ratio))};
}

std::optional<quint32> LoupeOverlay::colorAt(QPoint point) const
{
    const QPoint pixel = devicePixel(point);
    // A null picture has no valid pixel, so a left click on it ends the pick with no colour.
    if (!picture_.valid(pixel))
        return std::nullopt;
    return quint32(picture_.pixel(pixel) & 0xFFFFFF);
}

// pointer_ must be set: callers check or assign it first.
QRect LoupeOverlay::loupeRect() const { return LoupeGlass::box(*pointer_, rect()); }

void LoupeOverlay::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QRectF(rect()), picture_, QRectF(picture_.rect()));
    if (pointer_)
        LoupeGlass::paint(painter, loupeRect(), picture_, devicePixel(*pointer_), format_);
}

void LoupeOverlay::mouseMoveEvent(QMouseEvent* event)
{
    // Only the loupe moves: the screen's picture is repainted where it was and where it goes.
    if (pointer_)
        update(loupeRect());
    pointer_ = event->position().toPoint();
    update(loupeRect());
}

void LoupeOverlay::leaveEvent(QEvent* /*event*/)
{
    // The old place is marked for repaint before the reset, as loupeRect() needs the pointer.
    if (pointer_)
        update(loupeRect());
    pointer_.reset();
}

void LoupeOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        end(colorAt(event->position().toPoint()));
    else if (event->button() == Qt::RightButton)
        end(std::nullopt);
}

void LoupeOverlay::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        end(std::nullopt);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the pointer on another screen Return does nothing and the pick goes on.
        if (pointer_)
            end(colorAt(*pointer_));
        return;
    // The arrows nudge the pointer a point at a time, for the pixel next door.
    case Qt::Key_Left:
        // Moves the real cursor; pointer_ and the loupe follow through mouseMoveEvent().
        QCursor::setPos(QCursor::pos() + QPoint(-1, 0));
        return;
    case Qt::Key_Right:
        QCursor::setPos(QCursor::pos() + QPoint(1, 0));
        return;
    case Qt::Key_Up:
        QCursor::setPos(QCursor::pos() + QPoint(0, -1));
        return;
    case Qt::Key_Down:
        QCursor::setPos(QCursor::pos() + QPoint(0, 1));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LoupeOverlay::closeEvent(QCloseEvent* event)
{
    event->accept();
    end(std::nullopt);
}

void LoupeOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    end(std::nullopt);
}

void LoupeOverlay::end(std::optional<quint32> color)
{
    if (ended_)
        return;
    // Set before the call, because onEnd may hide this window and so come back here through
    // hideEvent().
    ended_ = true;
    if (onEnd)
        onEnd(color);
}
