#include "shelf/store/FilePicture.h"

#include "platform/desktop/Thumbnail.h"
#include "shelf/protocol/PdfPages.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace {

bool isPdf(const QString& path)
{
    return QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"));
}

} // namespace

namespace FilePicture {

QImage of(const QString& path, int pixels, int pdfPage)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    if (reader.canRead())
        return Thumbnail::read(reader, pixels);
    if (isPdf(path))
        return PdfPages::picture(path, pdfPage, pixels);
    return {};
}

int pdfPages(const QString& path)
{
    if (!QFileInfo(path).isFile() || !isPdf(path))
        return 0;
    const std::unique_ptr<Poppler::Document> doc = PdfPages::open(path);
    return doc ? doc->numPages() : 0;
}

} // namespace FilePicture
