#pragma once

#include "shelf/protocol/DocPhoto.h"
#include "shelf/protocol/ShelfJob.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

class FaceDetector;
class JobReport;

// Document photos: the portrait cropped around its tallest face to the
// format's proportions, at 600 dpi, padded with white where the crop leaves
// the picture.
namespace DocPhotos {

// The tallest box (the first of equally tall ones); boxes without height
// are left out. Nothing when none is left.
std::optional<QRectF> tallest(const QList<QRectF>& faces);
// The photo of `format`'s pixel size: the head (the face box and 0.45 of
// its height above) takes `head` of the height with `top` of it empty above,
// the face centred across. Drawn on white. `face` must have a height.
QImage crop(const QImage& image, const QRectF& face, const DocPhoto& format);

// Each picture upright; pictures without a face are told as such. With
// `job.white` the person is cut out first (CutOut, the ground being a band
// at the top and the sides), so the crop puts it on white; when no person
// stands out the photo keeps its own ground.
void run(const ShelfJob& job, JobReport& report, FaceDetector& detector);

} // namespace DocPhotos
