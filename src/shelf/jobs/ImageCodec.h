#pragma once

#include "shelf/protocol/ImageFormat.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Reading and writing the pictures of the shelf's jobs: Qt's readers and
// writers (TIFF through Qt's image-format plugins), HEIC through libheif.
// Every decode keeps Qt's allocation limit, so an over-large picture gives
// nothing rather than exhausting memory. Any thread.
namespace ImageCodec {

// The picture's pixel size as stored, before any orientation is applied;
// invalid when the file is no picture this can read.
QSize storedSize(const QString& path);
// The whole picture turned upright by its orientation tag; null when it
// cannot be decoded.
QImage loadOriented(const QString& path);
// Upright, scaled so its longest side is `longest` (never enlarged), decoded
// at the smaller size where the format can (JPEG). The short side is
// rounded to the nearest pixel, at least 1.
QImage loadFitted(const QString& path, int longest);

// Drawn over white, without alpha; an opaque picture is returned as it is.
QImage flattened(const QImage& image);
// A JPEG of the flattened picture at `quality` (0–1, in whole percent) with
// the resolution set when given; empty when it cannot be encoded.
QByteArray jpegData(const QImage& image, double quality, std::optional<int> dpi = std::nullopt);
// The file's bytes in `format`: JPEG flattened at 0.85, HEIC at 0.85 with
// alpha kept, PNG and TIFF (LZW, lossless) with alpha kept.
QByteArray encode(const QImage& image, ImageFormat format);

} // namespace ImageCodec
