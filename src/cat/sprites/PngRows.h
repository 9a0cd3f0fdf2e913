#pragma once

#include <QByteArrayView>
#include <QImage>

// The top rows of a PNG, decoded no further than they reach: a preview shows
// the first cells of a sheet 49 cells tall, and a whole decode costs it the
// other 48. Reads what the build writes its sheets as, 8-bit colour indices
// with a palette (and its alphas), and 8-bit RGBA, without interlacing;
// anything else, a damaged file (a chunk's CRC, the compressed stream, a
// filter, an index past the palette) or more rows than the picture has gives
// a null image, and the caller reads the whole file instead.
namespace PngRows {

// `rows` (at least 1) full-width rows: `QImage::Format_Indexed8` with the
// palette as its colour table for an indexed file, else
// `QImage::Format_RGBA8888`; what Qt's own reader gives, pixel for pixel.
QImage top(QByteArrayView png, int rows);

// Every row: the sheets read without Qt's image readers, which consult the
// plugin folders, so they can be read before the application object exists.
QImage whole(QByteArrayView png);

} // namespace PngRows
