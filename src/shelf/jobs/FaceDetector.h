#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

// Finds faces in an upright picture: boxes in its pixels, from the top left.
class FaceDetector {
public:
    virtual ~FaceDetector() = default;
    virtual QList<QRectF> faces(const QImage& image) = 0;
};
