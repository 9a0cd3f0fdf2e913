#pragma once

#include "system/color/ColorFormat.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class QScreen;

// The loupe shown at once, before the screens' pictures are in: a small
// window beside the pointer over the few pixels round it, taken before it
// showed. It takes no input and goes when the overlays show the loupe.
class LoupePreview final : public QWidget {
    Q_OBJECT
public:
    // `pointer` in the screen's points; `pixels` round it, `centre` the one under it.
    LoupePreview(QScreen& screen, QPoint pointer, QImage pixels, QPoint centre, ColorFormat format);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage pixels_;
    QPoint centre_;
    ColorFormat format_;
};
