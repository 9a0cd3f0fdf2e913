/*
 * Reads a picture at a bounded size through QImageReader, and tells a PDF by its MIME type. Both
 * answer empty or false unless the path leads to a regular file.
 */
#include "shelf/store/FilePicture.h"

#include "platform/desktop/Thumbnail.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace FilePicture {

QImage of(const QString& path, int pixels)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    return reader.canRead() ? Thumbnail::read(reader, pixels) : QImage();
}

bool isPdf(const QString& path)
{
    return QFileInfo(path).isFile() &&
           QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"));
}

} // namespace FilePicture
