#pragma once

#include <QByteArrayView>
#include <QImage>

#include <cstddef>
#include <vector>

// The top rows of a PNG, decoded no further than they reach: a preview shows
// the first cells of a sheet 49 cells tall, and a whole decode costs it the
// other 48. Reads 8-bit RGBA without interlacing, what the build writes its
// sheets as; anything else, a damaged file (a chunk's CRC, the compressed
// stream, a filter) or more rows than the picture has gives a null image, and
// the caller reads the whole file instead.
namespace PngRows {

// Decoded rows: 8-bit RGBA, 4 × `width` bytes each, one after the other.
// Empty when the PNG could not be read.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// `rows` (at least 1) full-width rows as `QImage::Format_RGBA8888`.
QImage top(QByteArrayView png, int rows);

// Every row: the sheets read without Qt's image readers, which consult the
// plugin folders.
QImage whole(QByteArrayView png);

// Every row, with nothing of Qt at all: it may run on another thread before
// the application object exists (Qt takes the first thread that reaches it
// for its main one).
Pixels decode(const unsigned char* png, std::size_t size);
// Each colour multiplied by its pixel's alpha, rounded as Qt rounds it: the
// pixels of `QImage::Format_RGBA8888_Premultiplied`. Nothing of Qt either.
void premultiply(Pixels& pixels);
// The pixels as an image of `format` (what they hold), which takes over their
// memory; a null image for empty pixels.
QImage image(Pixels pixels, QImage::Format format = QImage::Format_RGBA8888);

} // namespace PngRows
