#include "support/TextProbe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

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

// The contrast that at least four of a text's pixels reach against
// `background`: the fourth most contrasting of them.
std::pair<double, QColor> fourthBest(const std::vector<QRgb>& pixels, const QColor& background)
{
    if (pixels.empty())
        return {1, background};
    std::vector<std::pair<double, QRgb>> ranked;
    for (const QRgb pixel : pixels)
        ranked.emplace_back(contrastRatio(QColor::fromRgb(pixel), background), pixel);
    const auto fourth = ranked.begin() + std::ptrdiff_t(std::min<std::size_t>(3, ranked.size() - 1));
    std::nth_element(ranked.begin(), fourth, ranked.end(), std::greater<>());
    return {fourth->first, QColor::fromRgb(fourth->second)};
}

// The text alone in its pen on `background`, placed a quarter pixel further
// right each time: the least it reaches. Layout puts a text wherever its box
// and the window's width say (a centred weekday moves with the panel), and
// a thin face reads only at some placements: the pixels of one picture may
// have been lucky.
std::pair<double, QColor> worstPlacement(const DrawnText& text, const QColor& background)
{
    const QFontMetricsF metrics(text.font);
    const QSize size = (metrics.boundingRect(text.text).size() + QSizeF(8, 8)).toSize();
    std::pair<double, QColor> worst{21, background};
    for (const double shift : {0.0, 0.25, 0.5, 0.75}) {
        QImage alone(size, QImage::Format_RGB32);
        alone.fill(background);
        {
            QPainter painter(&alone);
            painter.setFont(text.font);
            painter.setPen(text.color);
            painter.drawText(QPointF(4 + shift, 4 + metrics.ascent()), text.text);
        }
        std::vector<QRgb> inked;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) != background.rgb())
                    inked.push_back(alone.pixel(x, y));
        worst = std::min(worst, fourthBest(inked, background), [](auto& a, auto& b) { return a.first < b.first; });
    }
    return worst;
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
    // The glyphs' ink is what at least four of their pixels reach: the
    // fourth most contrasting of the pixels they cover. Strokes wider than a
    // pixel cover pixels whole, and these show the pen at the painter's
    // opacity: a colour chosen to the ratio passes. Thin strokes between
    // pixels (a small text in a light face) cover none whole and show only a
    // share of the pen, as faint as a reader sees them, so the pen alone is
    // not enough. Four, not the single best, so that a pixel shared with a
    // neighbouring stroke or a line does not speak for the text. Judged as
    // the picture shows it (every opacity, effect and smoothing on the way)
    // and at its worst placement (`worstPlacement`), whichever is less. (The
    // display tests' `ink_contrast` asks the same of a screenshot, stricter
    // still: four pixels of one colour.)
    const QPoint origin = corner + text.coverageAt;
    std::map<QRgb, int> around;
    std::vector<QRgb> inked;
    for (int y = 0; y < text.coverage.height(); ++y)
        for (int x = 0; x < text.coverage.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (!shot.rect().contains(at))
                continue;
            const QRgb pixel = shot.pixel(at) | 0xff000000u;
            if (qAlpha(text.coverage.pixel(x, y)) == 0)
                ++around[pixel];
            else
                inked.push_back(pixel);
        }
    ShownInk shown;
    if (around.empty() || inked.empty())
        return shown;
    // What is behind: the commonest colour round the glyphs.
    shown.background = QColor::fromRgb(
        std::max_element(around.begin(), around.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    std::tie(shown.contrast, shown.ink) = std::min(fourthBest(inked, shown.background),
                                                   worstPlacement(text, shown.background),
                                                   [](auto& a, auto& b) { return a.first < b.first; });
    return shown;
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
