#include "shelf/jobs/HaarFaceDetector.h"

#include "platform/desktop/Thumbnail.h"

#include <QFile>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace {

// Faces are found in a copy at most this large; the boxes are scaled back.
constexpr int workingSide = 1024;

// The cascade often also fires on a larger box around a face and its hair or
// collar, which would then be the tallest face. Of boxes that overlap, only
// the one the most detections agree on is a face.
bool outweighed(const std::vector<cv::Rect>& found, const std::vector<int>& support, size_t i)
{
    for (size_t j = 0; j < found.size(); ++j)
        if (j != i && (found[i] & found[j]).area() > 0 && support[j] > support[i])
            return true;
    return false;
}

} // namespace

QString HaarFaceDetector::standardCascade() { return QStringLiteral(KESTROVA_FACE_CASCADE); }

HaarFaceDetector::HaarFaceDetector(const QString& cascade) : cascade_(std::make_unique<cv::CascadeClassifier>())
{
    try {
        cascade_->load(QFile::encodeName(cascade).toStdString());
    } catch (const cv::Exception&) {
        // Left empty: no face is found.
    }
}

HaarFaceDetector::~HaarFaceDetector() = default;

bool HaarFaceDetector::isLoaded() const { return !cascade_->empty(); }

QList<QRectF> HaarFaceDetector::faces(const QImage& image)
{
    if (!isLoaded() || image.isNull())
        return {};
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (std::max(gray.width(), gray.height()) > workingSide)
        gray = gray.scaled(Thumbnail::fittedSize(gray.size(), workingSide), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    const double scale = double(image.width()) / gray.width();
    const cv::Mat pixels(gray.height(), gray.width(), CV_8UC1, gray.bits(), size_t(gray.bytesPerLine()));
    cv::Mat equalized;
    std::vector<cv::Rect> found;
    std::vector<int> support;
    try {
        cv::equalizeHist(pixels, equalized);
        const int least = std::max(24, std::min(gray.width(), gray.height()) / 20);
        cascade_->detectMultiScale(equalized, found, support, 1.1, 5, 0, cv::Size(least, least));
    } catch (const cv::Exception&) {
        return {};
    }
    QList<QRectF> boxes;
    for (size_t i = 0; i < found.size(); ++i)
        if (!outweighed(found, support, i))
            boxes.append(QRectF(found[i].x * scale, found[i].y * scale, found[i].width * scale,
                                found[i].height * scale));
    return boxes;
}
