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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
