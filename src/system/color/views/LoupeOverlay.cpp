#include "system/color/views/LoupeOverlay.h"

#include "system/color/ColorPick.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// The loupe keeps this far from the pointer, so the pixel being aimed at stays visible.
constexpr int offset = 24;

} // namespace

LoupeOverlay::LoupeOverlay(QScreen& screen, QImage picture, ColorFormat format)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , picture_(std::move(picture))
    , format_(format)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Kestrova"));
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setScreen(&screen);
    setGeometry(screen.geometry());
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at))
        pointer_ = at;
}

QPoint LoupeOverlay::devicePixel(QPoint point) const
{
    // The picture holds the screen's device pixels; the window counts points.
    const double ratio = picture_.isNull() || width() <= 0 ? 1.0 : double(picture_.width()) / width();
    return {int(std::floor(point.x() * ratio)), int(std::floor(point.y() * ratio))};
}

std::optional<quint32> LoupeOverlay::colorAt(QPoint point) const
{
    const QPoint pixel = devicePixel(point);
    if (!picture_.valid(pixel))
        return std::nullopt;
    return quint32(picture_.pixel(pixel) & 0xFFFFFF);
}

QRect LoupeOverlay::loupeRect() const
{
    const int side = span * zoom;
    QRect box(*pointer_ + QPoint(offset, offset), QSize(side, side + captionHeight));
    // Beside the pointer on whichever side has room.
    if (box.right() > width())
        box.moveRight(pointer_->x() - offset);
    if (box.bottom() > height())
        box.moveBottom(pointer_->y() - offset);
    return box;
}

void LoupeOverlay::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QRectF(rect()), picture_, QRectF(picture_.rect()));
    if (!pointer_)
        return;

    const QRect box = loupeRect();
    const QRect glass(box.topLeft(), QSize(span * zoom, span * zoom));
    // The pixels round the centre, one by one; beyond the screen's edge, black.
    const QPoint centre = devicePixel(*pointer_);
    for (int row = 0; row < span; ++row)
        for (int column = 0; column < span; ++column) {
            const QPoint pixel = centre + QPoint(column - span / 2, row - span / 2);
            const QColor color = picture_.valid(pixel) ? QColor(picture_.pixel(pixel)) : QColor(Qt::black);
            painter.fillRect(glass.x() + column * zoom, glass.y() + row * zoom, zoom, zoom, color);
        }
    const QRect middle(glass.x() + span / 2 * zoom, glass.y() + span / 2 * zoom, zoom, zoom);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(middle.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(middle.adjusted(0, 0, -1, -1));

    const QRect caption(box.x(), glass.bottom() + 1, glass.width(), captionHeight);
    painter.fillRect(caption, QColor(0, 0, 0, 230));
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (const auto color = colorAt(*pointer_)) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(9);
        painter.setFont(mono);
        painter.setPen(Qt::white);
        painter.drawText(caption, Qt::AlignCenter, ColorPick::text(*color, format_));
    }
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
        if (pointer_)
            end(colorAt(*pointer_));
        return;
    // The arrows nudge the pointer a point at a time, for the pixel next door.
    case Qt::Key_Left:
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
    ended_ = true;
    if (onEnd)
        onEnd(color);
}
