#pragma once

#include <QImage>
#include <QWidget>

// Shows a pixel-layer game's frame stretched to its bounds without
// smoothing, on black, inside a 2-point grey border.
class PixelFrameView : public QWidget {
    Q_OBJECT
public:
    explicit PixelFrameView(QWidget* parent = nullptr);

    // Replaces the frame at once (no cross-fade).
    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};
