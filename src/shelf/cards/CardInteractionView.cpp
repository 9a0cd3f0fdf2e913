#include "shelf/cards/CardInteractionView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

CardInteractionView::CardInteractionView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    startDrag = [this](std::unique_ptr<QMimeData> data, QPixmap picture) {
        auto* drag = new QDrag(this);
        drag->setMimeData(data.release());
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(imageSide / 2, imageSide / 2));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
    runMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
}

QPoint CardInteractionView::fanOffset(int k)
{
    const int step = fanStep * std::min(k, fanDepth);
    return {step, step};
}

std::unique_ptr<QMimeData> CardInteractionView::mimeData(const QList<DragPiece>& pieces)
{
    QList<QUrl> files;
    QStringList texts;
    for (const DragPiece& piece : pieces) {
        if (piece.file)
            files.append(*piece.file);
        else
            texts.append(piece.text);
    }
    auto data = std::make_unique<QMimeData>();
    if (!files.isEmpty())
        data->setUrls(files);
    if (!texts.isEmpty())
        data->setText(texts.join('\n'));
    return data;
}

QPixmap CardInteractionView::fan(const QList<DragPiece>& pieces)
{
    const QPoint last = fanOffset(int(pieces.size()) - 1);
    QPixmap picture(imageSide + last.x(), imageSide + last.y());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The first entry lies on top; from the sixth on, the fifth would hide
    // them all, or leave only a scrap of another shape peeking out round it.
    const int shown = std::min(int(pieces.size()), fanDepth + 1);
    for (int k = shown - 1; k >= 0; --k) {
        const QImage& image = pieces[k].image;
        if (image.isNull())
            continue;
        const QSize fitted = image.size().scaled(imageSide, imageSide, Qt::KeepAspectRatio);
        const QPoint at =
            fanOffset(k) + QPoint((imageSide - fitted.width()) / 2, (imageSide - fitted.height()) / 2);
        painter.drawImage(QRect(at, fitted), image);
    }
    return picture;
}

void CardInteractionView::enterEvent(QEnterEvent*)
{
    if (config_.onHover)
        config_.onHover(true);
}

void CardInteractionView::leaveEvent(QEvent*)
{
    if (config_.onHover)
        config_.onHover(false);
}

void CardInteractionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    down_ = event->position();
    dragging_ = false;
    if (config_.onPress)
        config_.onPress();
}

void CardInteractionView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ || !down_ || !config_.dragItems)
        return;
    const QPointF moved = event->position() - *down_;
    if (std::hypot(moved.x(), moved.y()) < dragDistance)
        return;
    // From here this press can no longer be a click, even with nothing to drag.
    dragging_ = true;
    QList<DragPiece> pieces = config_.dragItems();
    if (!pieces.isEmpty())
        startDrag(mimeData(pieces), fan(pieces));
}

void CardInteractionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!dragging_ && down_ && config_.onClick)
        config_.onClick(event->modifiers());
    down_.reset();
    dragging_ = false;
}

void CardInteractionView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!config_.menu)
        return;
    std::unique_ptr<QMenu> menu = config_.menu();
    if (!menu)
        return;
    const QPointer<CardInteractionView> self(this);
    runMenu(*menu, event->globalPos());
    // An item may have taken the card off the shelf.
    if (!self)
        return;
    // The menu took the pointer: a leave while it was open never reached the
    // card, and a card left hovered is what Delete and Space act on.
    if (config_.onHover && !rect().contains(mapFromGlobal(QCursor::pos())))
        config_.onHover(false);
}
