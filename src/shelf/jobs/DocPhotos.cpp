/*
 * Makes document photos: each picture is loaded upright, its tallest face found, the ground
 * optionally removed, and a crop placed by the face and the format's proportions is saved as JPEG.
 * A file without a face is reported apart from one skipped for other reasons, and neither stops
 * the job.
 */
#include "shelf/jobs/DocPhotos.h"

#include "platform/log/DebugLog.h"
#include "shelf/jobs/CutOut.h"
#include "shelf/jobs/FaceDetector.h"
#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/JobReport.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The head reaches this many face-box heights up from the box's bottom.
constexpr double headPerFace = 1.45;
// 0.04 + 0.96 = 1, so the rectangle runs down to the picture's bottom edge.
const QRectF portrait(0.06, 0.04, 0.88, 0.96);

} // namespace

std::optional<QRectF> DocPhotos::tallest(const QList<QRectF>& faces)
{
    // Boxes without height are passed over, since `crop` divides by a height derived from it; of
    // equal ones the first stays.
    std::optional<QRectF> best;
    for (const QRectF& face : faces)
        if (face.height() > 0 && (!best || face.height() > best->height()))
            best = face;
    return best;
}

QImage DocPhotos::crop(const QImage& image, const QRectF& face, const DocPhoto& format)
{
    const QSize pixels = format.pixels();
    // A face 200 high makes a head of 290; if the format gives the head 0.725 of the photo, the
    // crop is 400 high. With a top share of 0.1, it starts 40 above the head.
    const double head = face.height() * headPerFace;
    const double cropHeight = head / format.head;
    const double cropWidth = cropHeight * format.mm.width() / format.mm.height();
    const double chin = face.bottom();
    const double left = face.center().x() - cropWidth / 2;
    const double top = chin - head - format.top * cropHeight;
    const double scale = pixels.height() / cropHeight;

    QImage photo(pixels, QImage::Format_RGB32);
    if (photo.isNull())
        return {};
    photo.fill(Qt::white);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture is drawn shifted and scaled, and the canvas clips it. White shows wherever
    // the crop reaches past the picture or the cut-out is transparent.
    painter.drawImage(QRectF(-left * scale, -top * scale, image.width() * scale, image.height() * scale), image);
    return photo;
}

void DocPhotos::run(const ShelfJob& job, JobReport& report, FaceDetector& detector)
{
    const std::optional<DocPhoto> format = DocPhoto::withId(job.docPhoto);
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        // An unknown format leaves the image null, so each file is skipped before `format` is
        // dereferenced.
        const QImage image = format ? ImageCodec::loadOriented(file) : QImage();
        if (image.isNull()) {
            report.skipped(i);
            continue;
        }
        const std::optional<QRectF> face = tallest(detector.faces(image));
        if (!face) {
            report.noFace(i);
            continue;
        }
        // A portrait's person reaches its bottom edge: the ground is the band
        // at the top and the sides.
        const QImage subject = job.white ? CutOut::subject(image, portrait).value_or(image) : image;
        // The cut-out has the size of `image`, so the face box found there still fits.
        const QImage photo = crop(subject, *face, *format);
        const QByteArray data = photo.isNull() ? QByteArray() : ImageCodec::jpegData(photo, 0.9, DocPhoto::dpi);
        const QString stem = QFileInfo(file).completeBaseName() + QStringLiteral(" на документы ") + format->id;
        const QString path = data.isEmpty() ? QString() : report.reserve(job.folder, stem, QStringLiteral("jpg"));
        if (path.isEmpty() || !report.write(i, path, data))
            report.skipped(i);
    }
}
