#include "shelf/store/ShelfThumbnails.h"

#include "platform/core/MainThread.h"
#include "platform/desktop/Thumbnail.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <poppler-qt6.h>

namespace {

QImage pdfPicture(const QString& path)
{
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc || doc->isLocked() || doc->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = doc->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    const qreal longest = qMax(points.width(), points.height());
    if (longest <= 0)
        return {};
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    const double dpi = 72.0 * ShelfThumbnails::pixels / longest;
    return page->renderToImage(dpi, dpi);
}

} // namespace

ShelfThumbnails::ShelfThumbnails(QObject* parent) : QObject(parent)
{
    // A damaged PDF only keeps its icon; poppler's complaints would name the file.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    pool_.setMaxThreadCount(2);
}

ShelfThumbnails::~ShelfThumbnails()
{
    pool_.clear();
    pool_.waitForDone();
}

void ShelfThumbnails::request(const QString& path, std::function<void(const QImage&)> done)
{
    pool_.start([this, path, done = std::move(done)] {
        const QImage image = picture(path);
        if (image.isNull())
            return;
        // The object outlives every job (its destructor waits for them), and
        // an answer still queued when it goes is dropped with it.
        MainThread::post(this, [done, image] { done(image); });
    });
}

QImage ShelfThumbnails::picture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    if (reader.canRead())
        return Thumbnail::read(reader, pixels);
    if (QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf")))
        return pdfPicture(path);
    return {};
}
