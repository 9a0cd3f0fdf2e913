/*
 * Paints one page's picture and turns clicks, drags and drops on the cell into callbacks. The
 * ground and picture are drawn by hand; the number and the two buttons are child widgets in a row
 * below. The cell moves no page itself: a left press is remembered, a move far enough from it
 * starts a drag, and the cell the drag enters or drops on reports that through its own callbacks.
 * setPage supplies the picture, the turn and the id carried by a drag.
 */
#include "shelf/pdf/PDFPageCell.h"

#include "shell/Icons.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

PDFPageCell::PDFPageCell(QWidget* parent)
    : QWidget(parent), number_(new QLabel), turn_(new QToolButton), remove_(new QToolButton)
{
    setToolTip(QStringLiteral("Потяни, чтобы переставить"));
    setAcceptDrops(true);
    setFixedSize(sizeHint());

    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    number_->setFont(caption);
    QPalette muted = number_->palette();
    muted.setColor(QPalette::WindowText, secondary());
    number_->setPalette(muted);

    turn_->setIcon(Icons::symbol(u"rotate.right", secondary()));
    turn_->setToolTip(QStringLiteral("Повернуть на 90°"));
    remove_->setIcon(Icons::symbol(u"xmark", secondary()));
    remove_->setToolTip(QStringLiteral("Убрать страницу"));
    for (QToolButton* button : {turn_, remove_}) {
        button->setAutoRaise(true);
        button->setIconSize({14, 14});
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The callback is looked up at each click, so it can be set after construction; calling an
    // empty std::function would throw.
    connect(turn_, &QToolButton::clicked, this, [this] {
        if (onTurn)
            onTurn();
    });
    connect(remove_, &QToolButton::clicked, this, [this] {
        if (onRemove)
            onRemove();
    });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(number_);
    row->addStretch();
    row->addWidget(turn_);
    row->addWidget(remove_);
    auto* column = new QVBoxLayout(this);
    // The top margin keeps the row below the painted picture: 6 + 140 + 6 = 152, which leaves 180
    // - 152 - 6 = 22 pixels, the rowHeight counted in cellSize.
    column->setContentsMargins(margin, margin + frame.height() + 6, margin, margin);
    column->setSpacing(0);
    column->addLayout(row);
}

QSize PDFPageCell::sizeHint() const { return cellSize; }

QColor PDFPageCell::secondary() const
{
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

void PDFPageCell::setPage(const PDFBuilderPage& page, int number)
{
    page_ = page;
    number_->setText(QString::number(number));
    // The picture is painted by hand, so a new thumb or turn shows only after a repaint.
    update();
}

void PDFPageCell::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    if (dimmed) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.4);
        setGraphicsEffect(fade);
    } else {
        // The widget owns its effect, so clearing it also deletes the fade.
        setGraphicsEffect(nullptr);
    }
}

void PDFPageCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(margin, margin), QSizeF(frame));
    QColor ground = palette().color(QPalette::WindowText);
    ground.setAlphaF(0.08f);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 6, 6);
    painter.fillPath(rounded, ground);
    if (page_.thumb.isNull())
        return;
    // Fitted as it will stand after its turn, then drawn turned about its centre.
    const bool across = page_.rotation % 180 != 0;
    const QSizeF own = page_.thumb.deviceIndependentSize();
    // A 200×100 picture turned by 90° stands as 100×200, fits the 120×140 box as 70×140, and is
    // drawn as 140×70 because the painter itself is turned.
    const QSizeF standing = across ? own.transposed() : own;
    const QSizeF fitted = standing.scaled(box.size(), Qt::KeepAspectRatio);
    const QSizeF drawn = across ? fitted.transposed() : fitted;
    painter.translate(box.center());
    painter.rotate(page_.rotation);
    painter.drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), page_.thumb);
}

void PDFPageCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = event->position().toPoint();
}

void PDFPageCell::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressed_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Forgotten before the drag runs, so another drag needs a new press.
    pressed_.reset();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(page_.id.toString(QUuid::WithoutBraces));
    drag->setMimeData(data);
    // Grabbed before onDragStart, so nothing that callback changes in the cell shows in the
    // dragged picture.
    drag->setPixmap(grab().scaled(size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->setHotSpot(QPoint(width() / 4, height() / 4));
    if (onDragStart)
        onDragStart();
    // exec runs an event loop until the drag ends, and the cell can be deleted in it; the pointer
    // then reads null and no member is touched.
    const QPointer<PDFPageCell> alive(this);
    drag->exec(Qt::MoveAction);
    // The window may have closed meanwhile.
    if (alive && onDragEnd)
        onDragEnd();
}

void PDFPageCell::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    // Reported once per entry, not on each move; the text itself is not read here.
    if (onDragOver)
        onDragOver();
}

void PDFPageCell::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void PDFPageCell::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    if (onDrop)
        onDrop();
}
