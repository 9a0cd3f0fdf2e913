/*
 * Loads PDFs through poppler and rasterises single pages to a wanted pixel size. Both ways of
 * opening silence poppler first and then pass the loaded document through one gate, so a caller
 * gets either null or a document with smoothing already on. Drawing takes such a document, and the
 * path variant chains the two for a single page.
 */
#include "shelf/jobs/PdfPages.h"

namespace {

// Poppler's complaints name the file: kept quiet.
void keepQuiet()
{
    // The static's initialiser runs once, even when several threads arrive together, so the
    // handler is installed a single time.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
}

std::unique_ptr<Poppler::Document> ready(std::unique_ptr<Poppler::Document> doc)
{
    if (!doc || doc->isLocked())
        return nullptr;
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    return doc;
}

} // namespace

std::unique_ptr<Poppler::Document> PdfPages::open(const QString& path)
{
    keepQuiet();
    return ready(Poppler::Document::load(path));
}

std::unique_ptr<Poppler::Document> PdfPages::open(QIODevice* device)
{
    keepQuiet();
    return ready(Poppler::Document::load(device));
}

QImage PdfPages::drawn(const Poppler::Document& doc, int index, int pixels)
{
    if (index < 0 || index >= doc.numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = doc.page(index);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    const qreal longest = qMax(points.width(), points.height());
    if (longest <= 0)
        return {};
    // A point is 1/72 inch: a page 842 points long drawn at 421 pixels gets 36 dpi.
    const double dpi = 72.0 * pixels / longest;
    return page->renderToImage(dpi, dpi);
}

QImage PdfPages::picture(const QString& path, int index, int pixels)
{
    const std::unique_ptr<Poppler::Document> doc = open(path);
    return doc ? drawn(*doc, index, pixels) : QImage();
}
