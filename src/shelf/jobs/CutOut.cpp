/*
 * Separates a subject from its ground by running GrabCut on a reduced copy, stretching the
 * resulting mask to full size and multiplying it into the picture's alpha. `run` does this file by
 * file and writes PNGs; a file that yields no subject or cannot be written is reported as skipped,
 * and the job goes on.
 */
#include "shelf/jobs/CutOut.h"

#include "platform/desktop/Thumbnail.h"
#include "platform/log/DebugLog.h"
#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/JobReport.h"

#include <QFileInfo>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// GrabCut works on a smaller copy; the mask is scaled back up, which also
// softens its edge.
constexpr int workingSide = 640;
// Less than this share of the picture is no subject…
constexpr double leastSubject = 0.005;
// …and this much of the starting rectangle is the whole picture again.
constexpr double mostOfRectangle = 0.97;

} // namespace

std::optional<QImage> CutOut::subject(const QImage& image, const QRectF& start)
{
    if (image.isNull())
        return std::nullopt;
    // GrabCut needs three 8-bit channels; the alpha dropped here is taken again from `image` at
    // the end.
    QImage small = image.convertToFormat(QImage::Format_RGB888);
    if (std::max(small.width(), small.height()) > workingSide)
        small = small.scaled(Thumbnail::fittedSize(small.size(), workingSide), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    // The matrix borrows the bytes of `small`, which must stay alive and unchanged through the
    // segmentation. The stride is passed because `QImage` pads its rows.
    const cv::Mat pixels(small.height(), small.width(), CV_8UC3, small.bits(), size_t(small.bytesPerLine()));
    // A 640 by 480 copy with the default start gives x 51, y 38, 537 by 403. The floor of 1 keeps
    // a tiny picture's rectangle from being empty.
    const cv::Rect rect(int(small.width() * start.x()), int(small.height() * start.y()),
                        std::max(1, int(small.width() * start.width())), std::max(1, int(small.height() * start.height())));
    cv::Mat mask;
    try {
        cv::Mat background, foreground;
        cv::grabCut(pixels, mask, rect, background, foreground, 5, cv::GC_INIT_WITH_RECT);
    } catch (const cv::Exception& e) {
        DebugLog::write("shelf", "фон не убрался:", QString::fromStdString(e.err));
        return std::nullopt;
    }
    // Certain and probable foreground both count; the comparison gives 255 or 0, ready to serve as
    // alpha.
    cv::Mat kept = (mask == cv::GC_FGD) | (mask == cv::GC_PR_FGD);
    const double count = cv::countNonZero(kept);
    // At 640 by 480, fewer than 1536 pixels is too little.
    if (count < leastSubject * small.width() * small.height() || count >= mostOfRectangle * rect.area())
        return std::nullopt;

    cv::Mat alpha;
    cv::resize(kept, alpha, cv::Size(image.width(), image.height()), 0, 0, cv::INTER_LINEAR);
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        const uchar* a = alpha.ptr<uchar>(y);
        // Multiplying keeps existing transparency: alpha 128 under a mask of 255 stays 128.
        for (int x = 0; x < result.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * a[x] / 255);
    }
    return result;
}

void CutOut::run(const ShelfJob& job, JobReport& report)
{
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        // Upright: the PNG made carries no orientation tag.
        const std::optional<QImage> cut = subject(ImageCodec::loadOriented(file));
        if (!cut) {
            report.skipped(i);
            continue;
        }
        const QString stem = QFileInfo(file).completeBaseName() + QStringLiteral(" без фона");
        const QString path = report.reserve(job.folder, stem, QStringLiteral("png"));
        if (path.isEmpty() || !report.write(i, path, ImageCodec::encode(*cut, ImageFormat::png)))
            report.skipped(i);
    }
}
