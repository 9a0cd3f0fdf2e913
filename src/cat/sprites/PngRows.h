#pragma once

#include <QByteArrayView>
#include <QImage>

// The top rows of a PNG, decoded no further than they reach: a preview shows
// the first cells of a sheet 49 cells tall, and a whole decode costs it the
// other 48. Reads 8-bit RGBA without interlacing, what the build writes its
// sheets as; anything else, a damaged file (a chunk's CRC, the compressed
// stream, a filter) or more rows than the picture has gives a null image, and
// the caller reads the whole file instead.
namespace PngRows {

// `rows` (at least 1) full-width rows as `QImage::Format_RGBA8888`.
QImage top(QByteArrayView png, int rows);

// Every row: the sheets read without Qt's image readers, which consult the
// plugin folders, so they can be read before the application object exists.
QImage whole(QByteArrayView png);

} // namespace PngRows
