/*
 * Draws and scrolls a list of notes by hand, without a child widget per row: painting, hit testing
 * and the scroll range all rest on one step, rowHeight plus rowSpacing, and on the hidden vertical
 * bar's value. setNotes stores the rows with the time and zone their dates are written for, then
 * resets the range and repaints. A left press remembers its row, which then becomes either a drag
 * or a click, not both. Notes are not changed here: clicks and menu choices leave through the
 * callbacks, as an id or a text, and a changed list comes back through setNotes.
 */
#include "tabs/notes/views/NoteListView.h"

#include "shell/Icons.h"
#include "shell/UiFont.h"
#include "platform/time/CalendarDays.h"
#include "tabs/notes/views/NoteLook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int sideMargin = 5;
constexpr int barWidth = 3;
constexpr int barHeight = 24;
constexpr int gap = 6;
constexpr int pinSide = 8;

const QString rowHelp = QStringLiteral("Потяни — унести текст; правый клик — действия");

} // namespace

NoteListView::NoteListView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(rowHeight + rowSpacing);
}

void NoteListView::setNotes(QList<CatNote> notes, const QDateTime& now, const QTimeZone& zone)
{
    notes_ = std::move(notes);
    // Kept for painting: whether a date counts as today is judged against this moment until the
    // next call, not against the clock.
    now_ = now;
    zone_ = zone;
    updateScrollRange();
    viewport()->update();
}

void NoteListView::setOpenID(std::optional<QUuid> id)
{
    if (openID_ == id)
        return;
    openID_ = id;
    viewport()->update();
}

void NoteListView::setEmptyText(const QString& text)
{
    if (emptyText_ == text)
        return;
    emptyText_ = text;
    viewport()->update();
}

int NoteListView::rowAt(QPoint point) const
{
    const int y = point.y() + verticalScrollBar()->value();
    // A point above the first row must be turned away before the division: -10 / 35 is 0 in C++
    // and would pass for row 0.
    if (y < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return -1;
    // With a step of 35, y 40 is row 1; y 33 divides to row 0, but its remainder 33 is past the 32
    // of the row.
    const int index = y / (rowHeight + rowSpacing);
    // The gaps between rows belong to no row.
    if (index >= notes_.size() || y % (rowHeight + rowSpacing) >= rowHeight)
        return -1;
    return index;
}

QRect NoteListView::rowRect(int index) const
{
    return {0, index * (rowHeight + rowSpacing) - verticalScrollBar()->value(), viewport()->width(), rowHeight};
}

QMenu* NoteListView::menuFor(int index)
{
    // The actions capture copies of the id and text, not the index, so they still mean this note
    // if setNotes replaces the rows while the menu is open.
    const CatNote note = notes_.value(index);
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive its caller and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = note.id;
    const QString text = note.text;
    menu->addAction(note.pinned ? QStringLiteral("Открепить") : QStringLiteral("Закрепить"), this, [this, id] {
        if (onTogglePin)
            onTogglePin(id);
    });
    QAction* shelve = menu->addAction(QStringLiteral("На полку"), this, [this, text] {
        if (onShelve)
            onShelve(text);
    });
    // Decided when the menu is built; a callback set later shows only in the next menu.
    shelve->setEnabled(bool(onShelve));
    menu->addAction(QStringLiteral("Скопировать"), this, [this, text] {
        if (onCopy)
            onCopy(text);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Удалить"), this, [this, id] {
        if (onDelete)
            onDelete(id);
    });
    return menu;
}

QString NoteListView::dateText(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // The day is compared in the same zone the text is written in, so the choice of format and the
    // shown hour agree.
    const bool today = CalendarDays::sameDay(date, now, zone);
    return russian.toString(date.toTimeZone(zone), today ? QStringLiteral("HH:mm") : QStringLiteral("d MMM"));
}

void NoteListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (notes_.isEmpty()) {
        painter.setFont(UiFont::system(11));
        painter.setPen(NoteLook::white(0.55));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, emptyText_);
        return;
    }
    const int step = rowHeight + rowSpacing;
    const int top = verticalScrollBar()->value();
    const int first = top / step;
    // With top 40 and a viewport 90 high, rows 40 / 35 = 1 to 130 / 35 = 3 are painted; the
    // minimum keeps a short list from being read past its end.
    const int last = std::min<int>(int(notes_.size()) - 1, (top + viewport()->height()) / step);
    for (int i = first; i <= last; ++i)
        paintRow(painter, notes_[i], rowRect(i));
}

void NoteListView::paintRow(QPainter& painter, const CatNote& note, const QRect& rect) const
{
    QPainterPath back;
    back.addRoundedRect(QRectF(rect), 6, 6);
    painter.fillPath(back, NoteLook::white(openID_ == note.id ? 0.16 : 0.05));

    // QRect::center rounds down: a 32 high row at 0 gives 15, so 1 is added to reach the true
    // middle, 16, and the bar runs from 4 to 28.
    const QRectF bar(rect.left() + sideMargin, rect.center().y() + 1 - barHeight / 2.0, barWidth, barHeight);
    QPainterPath barPath;
    barPath.addRoundedRect(bar, 1.5, 1.5);
    painter.fillPath(barPath, NoteLook::noteColor(note.color).value_or(NoteLook::white(0.15)));

    const double textLeft = bar.right() + gap;
    // QRect::right is the last pixel inside, hence the 1. In a row 200 wide the text ends at 195,
    // or at 181 when a pin takes its 8 and a gap of 6.
    double textRight = rect.right() + 1 - sideMargin;
    if (note.pinned) {
        const QRectF pin(textRight - pinSide, rect.center().y() + 1 - pinSide / 2.0, pinSide, pinSide);
        Icons::paint(painter, QStringLiteral("pin.fill"), pin, NoteLook::white(0.60));
        textRight = pin.left() - gap;
    }
    // A very narrow row would give a negative width.
    const double width = std::max(0.0, textRight - textLeft);

    const QFont titleFont = UiFont::system(11, QFont::DemiBold);
    const QFont dateFont = UiFont::system(9);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF dateMetrics(dateFont);
    // Title, one unit of space and date are centred in the row as one block.
    const double block = titleMetrics.height() + 1 + dateMetrics.height();
    const double titleTop = rect.top() + (rect.height() - block) / 2;

    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    UiFont::drawLine(painter, QRectF(textLeft, titleTop, width, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, note.titleStart(UiFont::shownLength(width)));
    painter.setFont(dateFont);
    painter.setPen(NoteLook::white(0.55));
    painter.drawText(QRectF(textLeft, titleTop + titleMetrics.height() + 1, width, dateMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, dateText(note.updated, now_, zone_));
}

void NoteListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void NoteListView::updateScrollRange()
{
    // The last row has no gap under it: 10 notes take 10 * 35 - 3 = 347, which in a viewport 200
    // high scrolls from 0 to 147. setRange also pulls the current value back when the list
    // shrinks.
    const int content = notes_.isEmpty() ? 0 : int(notes_.size()) * (rowHeight + rowSpacing) - rowSpacing;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void NoteListView::mousePressEvent(QMouseEvent* event)
{
    // Another button forgets the row, so a right press while the left is held cancels the click.
    pressedRow_ = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    pressedAt_ = event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(event);
}

void NoteListView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking sends moves with no button held too, so the left button is checked here.
    if (pressedRow_ >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, so a later release cannot also open the note.
        const int row = std::exchange(pressedRow_, -1);
        startDrag(row);
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void NoteListView::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = std::exchange(pressedRow_, -1);
    // The press and release must meet on the same row. Asking rowAt again also proves the index
    // valid for the current notes_, which may have been replaced in between.
    if (event->button() == Qt::LeftButton && row >= 0 && row == rowAt(event->position().toPoint()) && onOpen)
        onOpen(notes_[row].id);
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void NoteListView::startDrag(int index)
{
    if (index < 0 || index >= notes_.size())
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(dragData(index));
    const QRect rect = rowRect(index);
    drag->setPixmap(viewport()->grab(rect));
    // The press point within the row keeps the picture under the cursor where it was gripped: a
    // press at y 40 on a row whose top is 35 gives 5.
    drag->setHotSpot(pressedAt_ - rect.topLeft());
    drag->exec(Qt::CopyAction);
}

QMimeData* NoteListView::dragData(int index) const
{
    auto* data = new QMimeData;
    data->setText(notes_.value(index).text);
    return data;
}

void NoteListView::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    menuFor(row)->popup(event->globalPos());
}

bool NoteListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (rowAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), rowHelp, viewport());
        else
            QToolTip::hideText();
        // The event is consumed on empty ground as well, after hiding a tip left from a row.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
