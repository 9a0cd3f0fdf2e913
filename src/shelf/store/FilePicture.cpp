#include "shelf/store/FilePicture.h"

#include "platform/desktop/Thumbnail.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <poppler-qt6.h>

#include <memory>

namespace {

bool isPdf(const QString& path)
{
    return QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"));
}

std::unique_ptr<Poppler::Document> openPdf(const QString& path)
{
    // A damaged PDF only keeps its icon; poppler's complaints would name the file.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc || doc->isLocked() || doc->numPages() < 1)
        return nullptr;
    return doc;
}

QImage pdfPicture(const QString& path, int pixels, int index)
{
    const std::unique_ptr<Poppler::Document> doc = openPdf(path);
    if (!doc || index < 0 || index >= doc->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = doc->page(index);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    const qreal longest = qMax(points.width(), points.height());
    if (longest <= 0)
        return {};
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    const double dpi = 72.0 * pixels / longest;
    return page->renderToImage(dpi, dpi);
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
        return pdfPicture(path, pixels, pdfPage);
    return {};
}

int pdfPages(const QString& path)
{
    if (!QFileInfo(path).isFile() || !isPdf(path))
        return 0;
    const std::unique_ptr<Poppler::Document> doc = openPdf(path);
    return doc ? doc->numPages() : 0;
}

} // namespace FilePicture
