/*
 * Makes PDFs from files or chosen pages, and draws pages as pictures for display. To build a
 * document, pictures first become one-page PDFs in memory, so PdfAssembly handles them just like
 * pages of real PDFs. Sources are appended in job order, and a name is reserved only once at least
 * one page was taken. Showing pages goes through PdfPages instead and sends images rather than
 * files.
 */
#include "shelf/jobs/PdfJobs.h"

#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/JobReport.h"
#include "shelf/jobs/PdfAssembly.h"
#include "shelf/jobs/PdfPages.h"
#include "shelf/protocol/OutputName.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace {

// Judged by the file name alone, without reading the content, so a true result may still fail to
// open as a PDF.
bool isPdfName(const QString& path)
{
    return QMimeDatabase()
        .mimeTypeForFile(QFileInfo(path).fileName(), QMimeDatabase::MatchExtension)
        .inherits(QStringLiteral("application/pdf"));
}

// A picture as the one page of a PDF of its own.
PdfAssembly::Source pictureSource(PdfAssembly& document, const QString& path)
{
    const QImage image = ImageCodec::loadOriented(path);
    return image.isNull() ? -1 : document.openBytes(PdfJobs::picturePage(image));
}

} // namespace

QByteArray PdfJobs::picturePage(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the writer and so ends first; both are gone before `bytes`
        // is returned, because the PDF is completed only when painting ends.
        QPdfWriter writer(&buffer);
        // At 72 dots an inch one unit is one point, so a picture of 1200 × 800 pixels fills a page
        // of 1200 × 800 points.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The exact match keeps the page at the picture's size. A fuzzy one could take 594 × 841
        // for A4, which is 595 × 842, and leave a white edge.
        if (!writer.setPageSize(QPageSize(QSizeF(image.size()), QPageSize::Point, QString(), QPageSize::ExactMatch)))
            return {};
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size())), image);
    }
    return bytes;
}

void PdfJobs::make(const ShelfJob& job, JobReport& report)
{
    PdfAssembly document;
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        int taken = 0;
        // A file named as a PDF that does not open gives -1 and falls through to the picture
        // branch, as a picture may carry the wrong extension.
        if (const PdfAssembly::Source pdf = isPdfName(file) ? document.open(file) : -1; pdf >= 0) {
            for (int page = 0, n = document.pageCount(pdf); page < n; ++page)
                taken += document.append(pdf, page, 0) ? 1 : 0;
        } else if (const PdfAssembly::Source picture = pictureSource(document, file); picture >= 0) {
            taken += document.append(picture, 0, 0) ? 1 : 0;
        }
        // A PDF of which only some pages could be taken does not count as skipped.
        if (taken == 0)
            report.skipped(i);
    }
    if (document.count() == 0)
        return;
    // A single file lends its name. With several, the number is that of pages in the document, not
    // of files: a PDF of five pages and two pictures give 7.
    const QString stem = job.files.size() == 1 ? QFileInfo(job.files.first()).completeBaseName()
                                               : QStringLiteral("Документ (%1 стр.)").arg(document.count());
    const QString path = report.reserve(job.folder, stem, QStringLiteral("pdf"));
    // The output is told under source 0 whichever files gave pages. If the document cannot be
    // written, its bytes are empty and write removes the reservation.
    if (!path.isEmpty())
        report.write(0, path, document.written(), document.count());
}

void PdfJobs::build(const ShelfJob& job, JobReport& report)
{
    PdfAssembly document;
    // Keeps a PDF open across the pages taken from it, so three pages of one file parse it once. A
    // failed open is remembered too, as -1, and append then refuses those pages.
    QHash<int, PdfAssembly::Source> opened;
    for (const ShelfJobPage& page : job.pages) {
        // `page.file` must be a valid index into `job.files`.
        const QString& file = job.files[page.file];
        report.progress(page.file);
        bool taken = false;
        if (page.pdfIndex) {
            if (!opened.contains(page.file))
                opened.insert(page.file, document.open(file));
            taken = document.append(opened.value(page.file), *page.pdfIndex, page.rotation);
        } else if (const PdfAssembly::Source picture = pictureSource(document, file); picture >= 0) {
            taken = document.append(picture, 0, page.rotation);
        }
        // Told for the page at hand, so a file with two failing pages is reported twice.
        if (!taken)
            report.skipped(page.file);
    }
    if (document.count() == 0)
        return;
    const QString name = OutputName::fromTyped(job.name, QStringLiteral("Документ"));
    const QString path = report.reserve(job.folder, name, QStringLiteral("pdf"));
    if (!path.isEmpty())
        report.write(0, path, document.written(), document.count());
}

void PdfJobs::pages(const ShelfJob& job, JobReport& report)
{
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        int shown = 0;
        if (isPdfName(file)) {
            if (const std::unique_ptr<Poppler::Document> doc = PdfPages::open(file)) {
                for (int page = 0; page < doc->numPages(); ++page) {
                    const QImage picture = PdfPages::drawn(*doc, page, job.size);
                    // A page that cannot be drawn is passed over, but the others keep their true
                    // index: if the second of three fails, 0 and 2 are sent.
                    if (picture.isNull())
                        continue;
                    report.picture(i, picture, page);
                    ++shown;
                }
            }
        }
        // Not a PDF, or one that cannot be read: a picture, if it is one.
        if (shown == 0) {
            const QImage picture = ImageCodec::loadFitted(file, job.size);
            if (!picture.isNull()) {
                // Sent without a page index, which tells a plain picture from a PDF page.
                report.picture(i, picture);
                ++shown;
            }
        }
        if (shown == 0)
            report.skipped(i);
    }
}

void PdfJobs::look(const ShelfJob& job, JobReport& report)
{
    // Takes a job of exactly one page, and that page from a PDF; otherwise it ends without sending
    // an event.
    if (job.pages.size() != 1 || !job.pages.first().pdfIndex)
        return;
    const ShelfJobPage& page = job.pages.first();
    report.progress(page.file);
    const std::unique_ptr<Poppler::Document> doc = PdfPages::open(job.files[page.file]);
    const QImage picture = doc ? PdfPages::drawn(*doc, *page.pdfIndex, job.size) : QImage();
    // A picture exists only if the document opened, so `doc` can be used in the last branch.
    if (picture.isNull())
        report.skipped(page.file);
    else
        report.picture(page.file, picture, page.pdfIndex, doc->numPages());
}
