#pragma once

#include "shelf/store/ShelfItem.h"

#include <QList>
#include <QUuid>
#include <Qt>

class ShelfUI;

// The rules by which a shelf card's click, hover and actions read and change
// the panel's selection, kept apart from the card's drawing. The panel's
// Command is Ctrl here.
namespace CardSelection {

enum class Click {
    // Shift with an anchor both cards still have: the range joined the selection.
    range,
    // Shift or Ctrl: the card toggled and became the anchor.
    toggle,
    // Neither: the selection emptied and the card became the anchor; the
    // caller opens the file or copies the text.
    plain,
};

Click click(ShelfUI& ui, const QList<ShelfItem>& items, const QUuid& id, Qt::KeyboardModifiers modifiers);

// What a menu action, a drag or a removal from this card acts on: the whole
// selection in shelf order when the card belongs to it, else the card alone.
QList<ShelfItem> targets(const ShelfUI& ui, const QList<ShelfItem>& items, const ShelfItem& item);

// A tap on the panel's background or the row's empty end empties the
// selection, unless it came with or just after a card press (0.6 s).
void backgroundTap(ShelfUI& ui, double uptime);

void enter(ShelfUI& ui, const QUuid& id);
// Leaves the hover alone when another card has taken it already.
void leave(ShelfUI& ui, const QUuid& id);

} // namespace CardSelection
