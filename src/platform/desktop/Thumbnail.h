#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

namespace Thumbnail {
// The reader's picture, turned as it says and fitted into pixels × pixels
// (a smaller one stays as it is). Formats that can decode at a smaller size
// (JPEG) then never hold the whole picture. Null when it cannot be read.
QImage read(QImageReader& reader, int pixels);
// `size` scaled so its longest side is `longest`, the short side rounded to
// the nearest pixel and at least 1.
QSize fittedSize(QSize size, int longest);
} // namespace Thumbnail
