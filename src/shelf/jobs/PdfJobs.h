#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class JobReport;

// PDFs of the shelf: pictures become pages drawn by QPdfWriter, as many
// points wide and high as the picture has pixels; pages of PDF files are
// taken over unchanged and turned with qpdf (/Rotate); pages are drawn for
// a look with poppler.
namespace PdfJobs {

// A one-page PDF showing the whole picture; empty when it cannot be made.
QByteArray picturePage(const QImage& image);

// The job's pictures and PDFs, in order, joined into one PDF named after the
// one file that went in, else "Документ (N стр.)". A PDF that cannot be
// read is tried as a picture; a file that gives neither is skipped.
void make(const ShelfJob& job, JobReport& report);
// The builder's document: `job.pages` in order, each turned by its rotation
// on top of its own, named `job.name` (blank: "Документ"; separators become
// blanks). Pages whose files have gone or cannot be read are skipped.
void build(const ShelfJob& job, JobReport& report);
// The builder's pages: every page of each PDF, one page per picture, each
// as a picture fitted into `job.size` pixels.
void pages(const ShelfJob& job, JobReport& report);
// Quick Look's page: the one page of `job.pages` (a PDF's page) fitted into
// `job.size` pixels, told with the document's page count; skipped when the
// file is no readable PDF or has no such page.
void look(const ShelfJob& job, JobReport& report);

} // namespace PdfJobs
