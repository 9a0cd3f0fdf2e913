#include "support/TextProbe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>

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
        texts_.push_back({item.text(), item.font(), color,
                          toDevice.mapRect(metrics.tightBoundingRect(item.text()).translated(at)), room});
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

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
