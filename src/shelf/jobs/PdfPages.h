#pragma once

#include <QImage>
#include <QString>

#include <poppler-qt6.h>

#include <memory>

// PDF pages drawn with poppler, in the worker only: Quick Look's pages (the
// look job), thumbnails and the builder's pages. Any thread.
namespace PdfPages {

// The document, ready to draw pages smoothly; null when it cannot be read or
// is locked. Poppler's complaints about a damaged file are kept quiet: they
// would name it.
std::unique_ptr<Poppler::Document> open(const QString& path);
// The same, read from `device` (open, and kept open while the document lives).
std::unique_ptr<Poppler::Document> open(QIODevice* device);
// Page `index` drawn to fit `pixels` × `pixels`, the page's own turn
// applied; null when there is no such page or it cannot be drawn.
QImage drawn(const Poppler::Document& doc, int index, int pixels);
// `drawn` of the document at `path`.
QImage picture(const QString& path, int index, int pixels);

} // namespace PdfPages
