#include "expression/effects/PawSignalView.h"

#include "shell/AlphaOutline.h"

#include <QPainter>

#include <array>

PawSignalView::PawSignalView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PawSignalView::setPicture(const QImage& picture)
{
    picture_ = picture;
    shown_ = composited_ || picture.isNull() ? picture : solid(picture);
    update();
}

void PawSignalView::setComposited(bool composited)
{
    if (composited == composited_)
        return;
    composited_ = composited;
    // Goes through setPicture with the kept picture, because shown_ still has the form chosen
    // under the old flag.
    setPicture(picture_);
}

QImage PawSignalView::solid(const QImage& picture)
{
    // Thresholds spread evenly over each 4 × 4 block, in sixteenths.
    static constexpr std::array<std::array<int, 4>, 4> order{{
        {0, 8, 2, 10},
        {12, 4, 14, 6},
        {3, 11, 1, 9},
        {15, 7, 13, 5},
    }};
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0 || alpha >= AlphaOutline::threshold)
                continue;
            // alpha / 255 against (order + 0.5) / 16, in whole numbers.
            const bool lit = alpha * 32 > (2 * order[y % 4][x % 4] + 1) * 255;
            // At alpha 128, 4096 exceeds (2 × order + 1) × 255 up to order 7, so 8 of 16 pixels
            // are lit. Without unpremultiplying first, a pixel made opaque would come out
            // darkened.
            line[x] = lit ? qUnpremultiply(line[x]) | 0xff000000u : 0;
        }
    }
    return out;
}

void PawSignalView::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), shown_); // no smooth transform: nearest neighbour
}
