/*
 * Rebuilds the selection on each move from the set saved at the band's start, so a card the band
 * has left drops out unless that set holds it.
 */
#include "shelf/cards/RubberBand.h"

#include "shelf/panel/ShelfUI.h"

void RubberBand::drag(ShelfUI& ui, QPointF start, QPointF now, bool ctrl, const QHash<QUuid, QRectF>& cardFrames)
{
    if (cardFrames.isEmpty())
        return;
    if (!band_)
        base_ = ctrl ? ui.selected() : QSet<QUuid>{};
    const QRectF band = QRectF(start, now).normalized();
    band_ = band;
    QSet<QUuid> selected = base_;
    for (auto frame = cardFrames.begin(); frame != cardFrames.end(); ++frame)
        if (frame.value().intersects(band))
            selected.insert(frame.key());
    ui.setSelected(std::move(selected));
}
