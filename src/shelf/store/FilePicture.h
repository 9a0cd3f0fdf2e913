#pragma once

#include <QImage>
#include <QString>

// What a file holds, as a picture no larger than `pixels` on its longer
// side: an image's own content (turned as it says), a page of a PDF; null for
// anything else or a file that cannot be read. Any thread.
namespace FilePicture {

QImage of(const QString& path, int pixels, int pdfPage = 0);
// The pages of a PDF; 0 for anything else.
int pdfPages(const QString& path);

} // namespace FilePicture
