#pragma once

#include <QImage>

class QImageReader;

namespace Thumbnail {
// The reader's picture, turned as it says and fitted into pixels × pixels
// (a smaller one stays as it is). Formats that can decode at a smaller size
// (JPEG) then never hold the whole picture. Null when it cannot be read.
QImage read(QImageReader& reader, int pixels);
} // namespace Thumbnail
