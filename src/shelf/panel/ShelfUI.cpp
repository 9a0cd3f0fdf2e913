/*
 * Holds the panel's state and tells listeners when it changes. Most setters hand the signal, the
 * stored field and the new value to `publishChange`, which stays silent for an equal value. The
 * focus count signals at each call instead, since every count is a new request.
 */
#include "shelf/panel/ShelfUI.h"

#include "platform/core/PublishChange.h"

void ShelfUI::setTongue(Size tongue) { publishChange(*this, &ShelfUI::tongueChanged, tongue_, tongue); }

void ShelfUI::countFocusTick()
{
    ++focusTick_;
    Q_EMIT focusTickChanged();
}

void ShelfUI::setSelected(QSet<QUuid> selected)
{
    publishChange(*this, &ShelfUI::selectedChanged, selected_, std::move(selected));
}

void ShelfUI::setAnchor(std::optional<QUuid> anchor) { publishChange(*this, &ShelfUI::anchorChanged, anchor_, anchor); }

void ShelfUI::setHovered(std::optional<QUuid> hovered)
{
    publishChange(*this, &ShelfUI::hoveredChanged, hovered_, hovered);
}

void ShelfUI::setTab(ShelfPage tab)
{
    // Set before the signal, so listeners of `tabChanged` already read the new page's height.
    metrics_.extra = ShelfMetrics::extraFor(tab);
    publishChange(*this, &ShelfUI::tabChanged, tab_, tab);
}

void ShelfUI::setHintRoom(double room) { publishChange(*this, &ShelfUI::hintRoomChanged, metrics_.hint, room); }

void ShelfUI::setNoteID(std::optional<QUuid> id) { publishChange(*this, &ShelfUI::noteIDChanged, noteID_, id); }

void ShelfUI::setClipKeys(bool on) { publishChange(*this, &ShelfUI::clipKeysChanged, clipKeys_, on); }

void ShelfUI::setClipIndex(int index) { publishChange(*this, &ShelfUI::clipIndexChanged, clipIndex_, index); }
