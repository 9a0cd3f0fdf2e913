#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class JobReport;

// The main subject of a picture cut out of its ground. No subject-mask model
// is packaged here: this is OpenCV's GrabCut, started from a rectangle
// centred in the picture, so it finds a subject that stands in the middle
// and differs from the ground around it; an approximation.
namespace CutOut {

// The rectangle GrabCut starts from, in shares of the picture's sides:
// everything outside it is ground.
inline const QRectF centred{0.08, 0.08, 0.84, 0.84};

// The picture with everything but the subject transparent, at its own
// size; nothing when the mask is empty or takes nearly all of the starting
// rectangle (no subject stands out). A failure of the segmentation itself
// is logged under "shelf" ("фон не убрался:").
std::optional<QImage> subject(const QImage& image, const QRectF& start = centred);

// Each picture upright, cut out, as "<stem> без фона.png".
void run(const ShelfJob& job, JobReport& report);

} // namespace CutOut
