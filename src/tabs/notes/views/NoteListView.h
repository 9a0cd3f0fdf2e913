#pragma once

#include "tabs/notes/CatNote.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QTimeZone>

#include <functional>
#include <optional>

class QMenu;
class QMimeData;

// The notes page's list: one row per note (its colour bar, title, date and
// a pin when pinned), the open note's row lit. Only the rows in sight are
// drawn, so a long list costs nothing more. A click opens a note, a drag
// carries its text out, the right button offers its actions. The list
// scrolls by wheel and touchpad without showing a scroll bar.
class NoteListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowHeight = 32;
    static constexpr int rowSpacing = 3;

    explicit NoteListView(QWidget* parent = nullptr);

    // The rows to show, in order, and the day the dates are written for.
    void setNotes(QList<CatNote> notes, const QDateTime& now, const QTimeZone& zone);
    const QList<CatNote>& notes() const { return notes_; }
    void setOpenID(std::optional<QUuid> id);
    // Shown centred while there are no rows.
    void setEmptyText(const QString& text);
    QString emptyText() const { return emptyText_; }

    // The row under a point of the viewport; -1 for none.
    int rowAt(QPoint point) const;
    // Where row `index` lies in the viewport.
    QRect rowRect(int index) const;
    // The actions of a row's menu, as its right button shows them.
    QMenu* menuFor(int index);
    // What dragging a row carries: the note's whole text, as plain text.
    QMimeData* dragData(int index) const;

    std::function<void(const QUuid&)> onOpen;
    std::function<void(const QUuid&)> onTogglePin;
    // Unset while there is no shelf: the menu's "На полку" is greyed.
    std::function<void(const QString&)> onShelve;
    // Puts the text on the clipboard.
    std::function<void(const QString&)> onCopy;
    std::function<void(const QUuid&)> onDelete;

    // "HH:mm" for a date on today's local day, else "d MMM", in Russian.
    static QString dateText(const QDateTime& date, const QDateTime& now, const QTimeZone& zone);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void paintRow(QPainter& painter, const CatNote& note, const QRect& rect) const;
    void updateScrollRange();
    void startDrag(int index);

    QList<CatNote> notes_;
    QDateTime now_;
    QTimeZone zone_;
    std::optional<QUuid> openID_;
    QString emptyText_;
    int pressedRow_ = -1;
    QPoint pressedAt_;
};
