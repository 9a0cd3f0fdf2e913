#pragma once

#include "shelf/jobs/FaceDetector.h"

#include <QString>

#include <memory>

namespace cv {
class CascadeClassifier;
}

// Faces by OpenCV's Haar cascade for frontal faces (the opencv-data
// package's file): boxes from brow to chin, much like a phone's face finder
// gives; an approximation.
class HaarFaceDetector final : public FaceDetector {
public:
    // The cascade file the build found.
    static QString standardCascade();

    explicit HaarFaceDetector(const QString& cascade = standardCascade());
    ~HaarFaceDetector() override;

    // False when the cascade file could not be read: then no face is found.
    bool isLoaded() const;
    QList<QRectF> faces(const QImage& image) override;

private:
    std::unique_ptr<cv::CascadeClassifier> cascade_;
};
