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

    // The frame scaled by nearest neighbour over the whole of `into`, in the
    // window's own format (RGB32; `into` becomes it, keeping its size), so
    // painting it is a plain copy: Qt's scaled draw converts every one of a
    // 3× frame's 864,000 pixels on its way. `into`'s memory is reused.
    static void nearest(const QImage& frame, QImage& into);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    QImage scaled_;      // frame_ at the device size
    bool stale_ = true; // scaled_ still shows an older frame
};
