#pragma once

#include "shell/WardrobeCases.h"

#include <QImage>
#include <QPoint>

#include <array>

// The sheet rows made in code below the drawn ones, for every coat: hanging
// upside down from a web (row 51), flying with an arm out (52), swiping while
// hanging (53), riding a broom (54), gliding under a wing (55) and covering the
// face with both paws (56). They are copies of drawn cells with arms, paws, a
// broom and a wing painted in the coat's colours, so a costume comes along.

inline constexpr int firstMadeRow = 51;
inline constexpr int madeRowCount = 6;

// The coat's sheet with the made rows added: 57 rows of cells, or more when
// the sheet was taller. The result is in SheetGrid::format; a null image
// means it could not be made (the caller keeps the sheet it had).
QImage extend(const QImage& sheet, CatSkin skin);

// The stretched-out paws of the two fly frames (row 52, columns 0 and 1) on
// the cell's grid: where the web line is fastened.
inline constexpr std::array<QPoint, 2> flyHand{QPoint(28, 21), QPoint(28, 10)};
