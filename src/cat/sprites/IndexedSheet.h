#pragma once

#include <QImage>
#include <QList>

// Sheets held as 8-bit colour indices: a byte a pixel where SheetGrid's
// RGBA takes four (the cat's sheet 0.4 MB instead of 1.8). The sheets are
// made and painted in SheetGrid::format and packed once made; each frame is
// turned back into that format as it is cut, and comes back exactly: a sheet
// whose colours would not is held as it is.
namespace IndexedSheet {

// The sheet as QImage::Format_Indexed8 with its colours as the colour table,
// which begins with `first` (a sheet made from another keeps the indices of
// the colours they share); an indexed sheet as it is. A sheet of more than
// 256 colours, or of a colour whose premultiplied form would not come back,
// is given in SheetGrid::format.
QImage pack(const QImage& sheet, const QList<QRgb>& first = {});

// The area of a sheet, packed or not, in SheetGrid::format.
QImage cut(const QImage& sheet, const QRect& area);

// The whole sheet in SheetGrid::format: a sheet already in it is shared,
// not copied. A packed one is turned back on the calling thread (Qt's own
// conversion of a large image starts a pool of threads for it).
QImage unpacked(const QImage& sheet);

} // namespace IndexedSheet
