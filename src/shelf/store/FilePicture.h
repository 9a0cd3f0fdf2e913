#pragma once

#include <QImage>
#include <QString>

// What a file holds, as a picture no larger than `pixels` on its longer
// side: an image's own content (turned as it says); null for anything else or
// a file that cannot be read. A PDF's pages are drawn by the worker program
// (the look job), which keeps poppler out of the app. Any thread.
namespace FilePicture {

QImage of(const QString& path, int pixels);
// The file is a PDF, by its name or its first bytes.
bool isPdf(const QString& path);

} // namespace FilePicture
