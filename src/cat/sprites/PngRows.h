#pragma once

#include <QByteArrayView>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// The top rows of a PNG, decoded no further than they reach: a preview shows
// the first cells of a sheet 49 cells tall, and a whole decode costs it the
// other 48. Reads what the build writes its sheets as, 8-bit colour indices
// with a palette (and its alphas), and 8-bit RGBA, without interlacing;
// anything else, a damaged file (a chunk's CRC, the compressed stream, a
// filter, an index past the palette) or more rows than the picture has gives
// a null image, and the caller reads the whole file instead.
namespace PngRows {

// Decoded rows, one after the other: for an indexed file a byte a pixel, an
// index into `palette` (0xAARRGGBB, unpremultiplied, as a QImage's colour
// table holds colours); else 8-bit RGBA, 4 × `width` bytes a row and no
// palette. Empty when the PNG could not be read.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
    std::vector<std::uint32_t> palette;
};

// `rows` (at least 1) full-width rows: `QImage::Format_Indexed8` with the
// palette as its colour table for an indexed file, else
// `QImage::Format_RGBA8888`; what Qt's own reader gives, pixel for pixel.
QImage top(QByteArrayView png, int rows);

// Every row: the sheets read without Qt's image readers, which consult the
// plugin folders.
QImage whole(QByteArrayView png);

// Every row, with nothing of Qt at all: it may run on another thread before
// the application object exists (Qt takes the first thread that reaches it
// for its main one).
Pixels decode(const unsigned char* png, std::size_t size);
// Each colour of RGBA pixels multiplied by its pixel's alpha, rounded as Qt
// rounds it: the pixels of `QImage::Format_RGBA8888_Premultiplied`. Indexed
// pixels are left as they are: their colours are premultiplied as they are
// drawn. Nothing of Qt either.
void premultiply(Pixels& pixels);
// The pixels as an image, which takes over their memory where its rows can
// lie in it: indexed ones as `QImage::Format_Indexed8` with their palette,
// RGBA ones in `format` (what they hold); a null image for empty pixels.
QImage image(Pixels pixels, QImage::Format format = QImage::Format_RGBA8888);

} // namespace PngRows
