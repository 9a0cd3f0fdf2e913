/*
 * Turns each file of a job into a small picture or reports it as skipped. Content picks the route:
 * PDFs go through a byte-capped device to poppler, other files to the image codec, and a null
 * image means failure on both.
 */
#include "shelf/jobs/Thumbnails.h"

#include "shelf/jobs/CappedFile.h"
#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/JobReport.h"
#include "shelf/jobs/PdfPages.h"

#include <QFileInfo>
#include <QMimeDatabase>

QImage Thumbnails::of(const QString& path, int pixels)
{
    if (!QFileInfo(path).isFile())
        return {};
    // By content: a picture or PDF under any name shows what it holds.
    if (QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"))) {
        CappedFile file(path, readBudget);
        if (!file.open())
            return {};
        // The document reads from the device while drawing; declared after it, it is destroyed
        // before it.
        const std::unique_ptr<Poppler::Document> doc = PdfPages::open(&file);
        return doc ? PdfPages::drawn(*doc, 0, pixels) : QImage();
    }
    return ImageCodec::loadFitted(path, pixels);
}

void Thumbnails::run(const ShelfJob& job, JobReport& report)
{
    for (int i = 0; i < job.files.size(); ++i) {
        report.progress(i);
        const QImage picture = of(job.files[i], job.size);
        if (picture.isNull())
            report.skipped(i);
        else
            report.picture(i, picture);
    }
}
