#include "shelf/jobs/Thumbnails.h"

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
    if (QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf")))
        return PdfPages::picture(path, 0, pixels);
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
