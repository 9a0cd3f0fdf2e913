#pragma once

#include "platform/time/Scheduler.h"
#include "shelf/cards/CardHooks.h"
#include "shelf/cards/CardInteraction.h"
#include "shelf/store/ShelfItem.h"
#include "shell/MenuModel.h"

#include <QWidget>

class CardInteractionView;
class Clock;
class QAbstractButton;
class ShelfStore;
class ShelfUI;

// One entry of the shelf as a 72 × 84 tile: a file's picture and name or a
// text's first lines, with hover, selection, pin and missing-file states.
// The mouse is taken by the `CardInteractionView` under the drawing: a click
// selects and opens or copies, a drag carries the entry (or the selection)
// out, a right click opens the card menu; the close button on hover removes.
class ShelfCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 72;
    static constexpr int cardHeight = 84;
    static constexpr double copiedFor = 1;

    ShelfCard(const ShelfItem& item, ShelfStore& store, ShelfUI& ui, Clock& clock, Scheduler& scheduler,
              CardHooks hooks, QWidget* parent = nullptr);

    const ShelfItem& item() const { return item_; }
    // The entry changed in the store (a pin, a rename).
    void setItem(const ShelfItem& item);

    // "Скопировано" is showing.
    bool copied() const { return copied_; }
    bool hovered() const;
    CardInteractionView& interaction() const { return *mouse_; }
    QAbstractButton& closeButton() const { return *close_; }

    // What the card's actions act on: the selection when the card is in it.
    QList<ShelfItem> targets() const;
    void click(Qt::KeyboardModifiers modifiers);
    // Takes every target off the shelf and out of the selection.
    void remove();
    QList<DragPiece> dragItems() const;
    // How an entry leaves in a drag: a text as itself, a file as its URL
    // (nothing when it is found nowhere), with its picture or its symbol.
    static std::optional<DragPiece> dragPiece(ShelfStore& store, const ShelfItem& item);
    QList<MenuEntry> menu() const;

    QSize sizeHint() const override { return {cardWidth, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hover(bool inside);
    void showClose();
    void paintFile(QPainter& painter, const QRectF& box) const;
    void paintText(QPainter& painter, const QRectF& box) const;

    ShelfItem item_;
    ShelfStore& store_;
    ShelfUI& ui_;
    Clock& clock_;
    Scheduler& scheduler_;
    CardHooks hooks_;
    CardInteractionView* mouse_;
    QAbstractButton* close_;
    bool copied_ = false;
    TimerHandle copiedTimer_;
};
