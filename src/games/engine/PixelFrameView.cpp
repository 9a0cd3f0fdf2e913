/*
 * Keeps the latest frame and a copy of it scaled to device pixels, which is rebuilt only when the
 * frame or the size has changed. New frames just mark the copy stale, so the scaling happens once
 * per paint, however many frames arrived in between.
 */
#include "games/engine/PixelFrameView.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

PixelFrameView::PixelFrameView(QWidget* parent)
    : QWidget(parent)
{
    // Promises Qt that each paint covers the whole widget, so nothing is cleared first;
    // paintEvent() must therefore fill it even without a frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PixelFrameView::setFrame(const QImage& frame)
{
    frame_ = frame;
    stale_ = true;
    update();
}

void PixelFrameView::nearest(const QImage& frame, QImage& into)
{
    if (frame.isNull() || into.isNull())
        return;
    if (into.format() != QImage::Format_RGB32)
        into = QImage(into.size(), QImage::Format_RGB32);
    // Words whose bytes are R, G, B, A: the raster's own frame needs no conversion.
    const QImage source = frame.format() == QImage::Format_RGBX8888 || frame.format() == QImage::Format_RGBA8888
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGBX8888);
    // A failed conversion or allocation leaves a null image.
    if (source.isNull() || into.isNull())
        return;
    const int sw = source.width(), sh = source.height(), dw = into.width(), dh = into.height();
    // A whole factor across (3× on a 1920 × 1080 screen) turns each source
    // pixel once; any other width looks its column up.
    const bool whole = dw % sw == 0;
    const int k = dw / sw;
    std::vector<int> columns(static_cast<std::size_t>(whole ? 0 : dw));
    // Maps each target column to its source column: from 640 to 1000 wide, column 999 reads 639.
    // The 64-bit product can't overflow.
    for (std::size_t x = 0; x < columns.size(); ++x)
        columns[x] = int(qint64(x) * sw / dw);
    // Packs the bytes into 0xAARRGGBB with full alpha, ignoring the source's own.
    const auto word = [](const uchar* p) { return 0xFF000000u | quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2]; };
    int lastRow = -1;
    for (int y = 0; y < dh; ++y) {
        auto* line = reinterpret_cast<quint32*>(into.scanLine(y));
        const int sy = int(qint64(y) * sh / dh);
        // Enlarging repeats source rows, so a repeat is copied from the line above: at 3×, two
        // rows of three. Starting at -1 ensures row 0 is computed, so y - 1 always exists.
        if (sy == lastRow) {
            std::memcpy(line, into.constScanLine(y - 1), std::size_t(dw) * sizeof(quint32));
            continue;
        }
        lastRow = sy;
        const auto* from = reinterpret_cast<const uchar*>(source.constScanLine(sy));
        if (whole) {
            for (int x = 0; x < sw; ++x, line += k)
                std::fill(line, line + k, word(from + 4 * x));
        } else {
            for (int x = 0; x < dw; ++x)
                line[x] = word(from + 4 * columns[std::size_t(x)]);
        }
    }
}

void PixelFrameView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Scaling to physical pixels keeps them sharp: 640 × 360 at ratio 1.5 needs 960 × 540.
    const QSize device = (QSizeF(size()) * ratio).toSize();
    if (scaled_.size() != device) {
        scaled_ = QImage(device, QImage::Format_RGB32);
        stale_ = true;
    }
    if (stale_ && !frame_.isNull() && !scaled_.isNull()) {
        nearest(frame_, scaled_);
        // Makes the image's logical size match the widget, so drawing it at the origin needs no
        // further scaling.
        scaled_.setDevicePixelRatio(ratio);
        stale_ = false;
    }
    if (frame_.isNull() || scaled_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPoint(0, 0), scaled_);
    // The border lies inside the bounds, over the frame's edge.
    painter.setPen(QPen(QColor::fromRgbF(0.3f, 0.3f, 0.3f), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
