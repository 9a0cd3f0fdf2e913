/*
 * Finds a text's size by its joined words and type size, measures it only on a miss, and centres
 * the rectangle on the text's own point.
 */
#include "games/overlay/TextSizes.h"

#include "games/overlay/GameOverlayView.h"

#include <cmath>

QRectF TextSizes::bounds(const GameText& text)
{
    QString words;
    for (const auto& run : text.parts)
        words += run.first;
    const auto key = std::make_pair(words, int(std::lround(text.size * 64)));
    auto size = sizes_.constFind(key);
    if (size == sizes_.cend()) {
        // A full table is emptied whole, before the insert.
        if (sizes_.size() >= most)
            sizes_.clear();
        size = sizes_.insert(key, GameOverlayView::textBounds(GameText(words, QPointF(), text.size)).size());
    }
    return {text.center - QPointF(size->width() / 2, size->height() / 2), *size};
}
