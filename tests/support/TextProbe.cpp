#include "support/TextProbe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A paint engine that keeps the texts and draws nothing else.
class TextEngine final : public QPaintEngine {
public:
    TextEngine(std::vector<DrawnText>& texts, QRectF whole)
        : QPaintEngine(AllFeatures)
        , texts_(texts)
        , whole_(whole)
    {
    }

    bool begin(QPaintDevice* device) override
    {
        device_ = device;
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        QPainter* p = painter();
        const QTransform toDevice = p->deviceTransform();
        const QFontMetricsF metrics(item.font(), device_);
        QRectF room = whole_;
        if (!systemClip().isEmpty())
            room &= QRectF(systemClip().boundingRect());
        if (p->hasClipping())
            room &= toDevice.mapRect(p->clipBoundingRect());
        QColor color = p->pen().color();
        color.setAlphaF(color.alphaF() * float(p->opacity()));
        const QRectF ink = toDevice.mapRect(metrics.tightBoundingRect(item.text()).translated(at));
        // The same glyphs, drawn as the widget's painter would draw them
        // (same transform, same hints), in opaque ink on nothing.
        const QRect area = ink.toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
        QImage coverage(area.size(), QImage::Format_ARGB32_Premultiplied);
        coverage.fill(Qt::transparent);
        {
            QPainter glyphs(&coverage);
            glyphs.setRenderHints(p->renderHints());
            glyphs.setTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()));
            glyphs.setPen(Qt::black);
            glyphs.drawTextItem(at, item);
        }
        texts_.push_back({item.text(), item.font(), color, ink, room, coverage, area.topLeft()});
    }

private:
    std::vector<DrawnText>& texts_;
    QRectF whole_;
    QPaintDevice* device_ = nullptr;
};

// A device the size of the widget, with a picture's resolution.
class TextDevice final : public QPaintDevice {
public:
    TextDevice(QSize size, std::vector<DrawnText>& texts)
        : like_(size, QImage::Format_ARGB32_Premultiplied)
        , engine_(texts, QRectF(QPointF(), size))
    {
    }
    ~TextDevice() override
    {
        // A device goes only once no painter is on it.
        if (engine_.isActive())
            engine_.end();
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return like_.width();
        case PdmHeight: return like_.height();
        case PdmWidthMM: return like_.widthMM();
        case PdmHeightMM: return like_.heightMM();
        case PdmNumColors: return like_.colorCount();
        case PdmDepth: return like_.depth();
        case PdmDpiX: return like_.logicalDpiX();
        case PdmDpiY: return like_.logicalDpiY();
        case PdmPhysicalDpiX: return like_.physicalDpiX();
        case PdmPhysicalDpiY: return like_.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QImage like_;
    mutable TextEngine engine_;
};

double luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

std::vector<DrawnText> drawnTexts(QWidget& widget)
{
    std::vector<DrawnText> texts;
    if (widget.width() <= 0 || widget.height() <= 0)
        return texts;
    TextDevice device(widget.size(), texts);
    widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return texts;
}

ShownInk shownInk(const QImage& shot, const DrawnText& text, QPoint corner)
{
    // The glyphs' ink is read from their most covered pixels, those covered
    // (nearly) as much as the best covered one. Strokes wider than a pixel
    // cover some pixels whole, and these show the pen at the painter's
    // opacity: a colour chosen to the ratio passes. A small or thin text
    // covers no pixel whole, so none shows its pen colour; its best covered
    // pixels are the most of it a reader sees (smoothing only takes from
    // them), and they are what is judged. The median of them, not the single
    // best, so that one pixel shared with a neighbouring stroke or a line
    // does not speak for the text.
    const QPoint origin = corner + text.coverageAt;
    std::map<QRgb, int> around;
    std::vector<std::pair<int, QRgb>> inked;
    for (int y = 0; y < text.coverage.height(); ++y)
        for (int x = 0; x < text.coverage.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (!shot.rect().contains(at))
                continue;
            const int cover = qAlpha(text.coverage.pixel(x, y));
            const QRgb pixel = shot.pixel(at) | 0xff000000u;
            if (cover == 0)
                ++around[pixel];
            else
                inked.emplace_back(cover, pixel);
        }
    ShownInk shown;
    if (around.empty() || inked.empty())
        return shown;
    // What is behind: the commonest colour round the glyphs.
    shown.background = QColor::fromRgb(
        std::max_element(around.begin(), around.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    const int most = std::max_element(inked.begin(), inked.end())->first;
    std::vector<std::pair<double, QRgb>> core;
    for (const auto& [cover, pixel] : inked)
        if (cover * 100 >= most * 97)
            core.emplace_back(contrastRatio(QColor::fromRgb(pixel), shown.background), pixel);
    std::nth_element(core.begin(), core.begin() + std::ptrdiff_t(core.size() / 2), core.end());
    const auto& median = core[core.size() / 2];
    shown.contrast = median.first;
    shown.ink = QColor::fromRgb(median.second);
    return shown;
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
