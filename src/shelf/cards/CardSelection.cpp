/*
 * Turns clicks, taps and hovers into changes of the selection, anchor and hovered id held in
 * `ShelfUI`; nothing is remembered here between calls. A plain or toggling click leaves the anchor
 * from which a later Shift click ranges, and `targets` reads the selection back in shelf order.
 */
#include "shelf/cards/CardSelection.h"

#include "shelf/panel/ShelfUI.h"

#include <algorithm>

namespace {

qsizetype indexOf(const QList<ShelfItem>& items, const QUuid& id)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const ShelfItem& i) { return i.id == id; });
    return found == items.end() ? -1 : found - items.begin();
}

} // namespace

namespace CardSelection {

Click click(ShelfUI& ui, const QList<ShelfItem>& items, const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // With no anchor, or when either card is gone from `items`, Shift falls through to the toggle
    // below.
    if (shift && ui.anchor()) {
        const qsizetype from = indexOf(items, *ui.anchor());
        const qsizetype to = indexOf(items, id);
        if (from >= 0 && to >= 0) {
            QSet<QUuid> selected = ui.selected();
            // Both ends are included, in either direction: anchor 4 and click 1 add entries 1 to
            // 4. The anchor stays put for the next range.
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                selected.insert(items[i].id);
            ui.setSelected(std::move(selected));
            return Click::range;
        }
    }
    if (shift || modifiers.testFlag(Qt::ControlModifier)) {
        QSet<QUuid> selected = ui.selected();
        if (!selected.remove(id))
            selected.insert(id);
        ui.setSelected(std::move(selected));
        ui.setAnchor(id);
        return Click::toggle;
    }
    ui.setSelected({});
    ui.setAnchor(id);
    return Click::plain;
}

QList<ShelfItem> targets(const ShelfUI& ui, const QList<ShelfItem>& items, const ShelfItem& item)
{
    if (!ui.selected().contains(item.id))
        return {item};
    QList<ShelfItem> chosen;
    for (const ShelfItem& each : items)
        if (ui.selected().contains(each.id))
            chosen.append(each);
    return chosen;
}

void backgroundTap(ShelfUI& ui, double uptime)
{
    // After a press at 10.0, a tap at 10.5 changes nothing; one at 10.7 clears.
    if (uptime - ui.cardPressAt() > 0.6)
        ui.setSelected({});
}

void enter(ShelfUI& ui, const QUuid& id)
{
    ui.setHovered(id);
}

void leave(ShelfUI& ui, const QUuid& id)
{
    if (ui.hovered() == id)
        ui.setHovered(std::nullopt);
}

} // namespace CardSelection
