#pragma once

#include "cat/views/CatWearView.h"
#include "shell/WardrobeCases.h"

#include <QRectF>

class CatSpriteSheet;
class QPainter;

// The small pictures of the cat and its wardrobe on the cat window's pages,
// all of the seated cat (the sheet's first cell) and painted nearest
// neighbour into the box they are given: sheet pixels stay sharp squares.
// Without a sheet (or a frame) the cat's pictures paint nothing; the bed
// needs no sheet.
namespace WardrobePictures {

// One overlay over a canvas 32 sheet pixels wide, laid out from its bottom;
// indices outside the colours are skipped, fewer than two colours draw nothing.
void paintOverlay(QPainter& painter, const QRectF& canvas, const CatWearView::Overlay& overlay);

// The coat without a hat (the witch without the witch's hat).
void paintCoat(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatSkin skin);
// The cat in the hat, stretched to the box.
void paintHat(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatHat hat, CatSkin skin);
// The bare-headed cat with the neck item.
void paintNeck(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatNeck neck, CatSkin skin);
// The bed's back and front rows in 2-point squares, centred, 4 points above the bottom.
void paintBed(QPainter& painter, const QRectF& box, CatBed bed);
// The portrait: square and centred in the box; the neck item, then the hat
// over it; a dragon shows its own frame only.
void paintPortrait(QPainter& painter, const QRectF& box, CatSpriteSheet* sheet, CatSkin skin, CatHat hat,
                   CatNeck neck);

} // namespace WardrobePictures
