#pragma once

#include <QImage>
#include <QWidget>

// The paw signal's picture, stretched to the view without smoothing, so its
// pixels stay hard-edged squares.
class PawSignalView : public QWidget {
    Q_OBJECT
public:
    explicit PawSignalView(QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }
    // A null picture shows nothing.
    void setPicture(const QImage& picture);

    // Whether the desktop's compositing manager runs (as the view assumes
    // until told). Without one the window shows only its pixels at least
    // three quarters opaque, which would leave out the beam and the spot's
    // rim: the picture is then shown as `solid` makes it.
    bool composited() const { return composited_; }
    void setComposited(bool composited);

    // `picture` with every pixel either as it was, when at least three
    // quarters opaque, or opaque or clear: a fainter pixel is lit in its own
    // colour by an ordered dither as often as it was opaque, so the beam keeps
    // its density as a pattern of solid squares.
    static QImage solid(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    // What is painted: the picture, or its solid form.
    QImage shown_;
    bool composited_ = true;
};
