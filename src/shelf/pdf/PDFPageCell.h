#pragma once

#include "shelf/pdf/PDFBuilderModel.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// One page in the builder's grid: its picture turned as it will be written,
// its number, and buttons to turn and to remove it. The cell is dragged to
// reorder and takes drops of plain text: passing over it moves the dragged
// page to its place.
class PDFPageCell : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize frame{120, 140};
    static constexpr int margin = 6;
    static constexpr int rowHeight = 22;
    static constexpr QSize cellSize{frame.width() + 2 * margin, frame.height() + 6 + rowHeight + 2 * margin};

    explicit PDFPageCell(QWidget* parent = nullptr);

    void setPage(const PDFBuilderPage& page, int number);
    const PDFBuilderPage& page() const { return page_; }
    // Faded while it is the page being dragged.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }

    std::function<void()> onTurn;
    std::function<void()> onRemove;
    // A drag of this cell begins; it ends when the call returns.
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;
    // A drag of plain text entered the cell.
    std::function<void()> onDragOver;
    std::function<void()> onDrop;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor secondary() const;

    PDFBuilderPage page_;
    QLabel* number_;
    QToolButton* turn_;
    QToolButton* remove_;
    std::optional<QPoint> pressed_;
    bool dimmed_ = false;
};
