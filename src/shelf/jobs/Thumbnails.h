#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QImage>
#include <QString>

class JobReport;

// The small pictures of shelf files.
namespace Thumbnails {
// The file's content fitted into `pixels` × `pixels`: a picture upright, a
// PDF's first page; null for anything else.
QImage of(const QString& path, int pixels);
// A "picture" for each of the job's files that gives one.
void run(const ShelfJob& job, JobReport& report);
} // namespace Thumbnails
