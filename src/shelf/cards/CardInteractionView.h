#pragma once

#include "shelf/cards/CardInteraction.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

class QMenu;
class QMimeData;

// The mouse under a shelf card: hover, the press, a click when the press
// moved less than 4 points, else a drag of real data out of the panel, and
// the context menu. It paints nothing.
class CardInteractionView : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragDistance = 4;
    static constexpr int imageSide = 44;
    static constexpr int fanStep = 6;
    static constexpr int fanDepth = 4;

    explicit CardInteractionView(QWidget* parent = nullptr);

    void setInteraction(CardInteraction interaction) { config_ = std::move(interaction); }

    // Where the k-th picture of a drag lies against the first: 6 right and
    // 6 down each, stacked from the fifth on.
    static QPoint fanOffset(int k);
    // Files as a URI list, texts as plain text (one per line).
    static std::unique_ptr<QMimeData> mimeData(const QList<DragPiece>& pieces);
    // The first five pictures fanned in one image; the press point is 22 in and 22 down.
    static QPixmap fan(const QList<DragPiece>& pieces);

    // How a drag leaves (a copy only); tests replace it, since a real drag
    // runs an event loop of its own until the drop.
    std::function<void(std::unique_ptr<QMimeData>, QPixmap)> startDrag;
    // How the context menu runs (until it closes); tests replace it, for the
    // same reason.
    std::function<void(QMenu&, QPoint)> runMenu;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CardInteraction config_;
    std::optional<QPointF> down_;
    bool dragging_ = false;
};
