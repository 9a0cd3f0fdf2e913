#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QImage>
#include <QString>

class JobReport;

// The small pictures of shelf files.
namespace Thumbnails {
// The most a PDF's thumbnail reads of its file. A sound PDF's first page
// takes far less, however long the document; a damaged one (or a huge file
// of zeros named .pdf) would be scanned to its end in small steps while
// poppler looks for its objects.
constexpr qint64 readBudget = 64 * 1024 * 1024;
// The file's content fitted into `pixels` × `pixels`: a picture upright, a
// PDF's first page; null for anything else.
QImage of(const QString& path, int pixels);
// A "picture" for each of the job's files that gives one.
void run(const ShelfJob& job, JobReport& report);
} // namespace Thumbnails
