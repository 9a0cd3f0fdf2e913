#include "shell/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <span>
#include <string_view>

namespace {

// The drawings are made on a 16 × 16 grid: filled outlines and lines 2 wide.
constexpr double grid = 16;
constexpr double lineWidth = 2;

struct Stroke {
    bool filled;
    std::span<const QPointF> points;
};

struct Symbol {
    std::string_view name;
    const char* themeName; // a symbolic icon of the freedesktop naming
    std::span<const Stroke> strokes;
};

constexpr QPointF playOutline[]{{4, 2}, {14, 8}, {4, 14}};
constexpr QPointF pauseLeft[]{{3, 2}, {7, 2}, {7, 14}, {3, 14}};
constexpr QPointF pauseRight[]{{9, 2}, {13, 2}, {13, 14}, {9, 14}};
constexpr QPointF crossDown[]{{3.5, 3.5}, {12.5, 12.5}};
constexpr QPointF crossUp[]{{12.5, 3.5}, {3.5, 12.5}};
constexpr QPointF plusDown[]{{8, 2.5}, {8, 13.5}};
constexpr QPointF plusAcross[]{{2.5, 8}, {13.5, 8}};
constexpr QPointF chevronBack[]{{10.5, 2.5}, {5, 8}, {10.5, 13.5}};
constexpr QPointF tick[]{{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
constexpr QPointF star[]{{8.00, 1.10},  {9.88, 6.01},  {15.13, 6.28}, {11.04, 9.59}, {12.41, 14.67},
                         {8.00, 11.80}, {3.59, 14.67}, {4.96, 9.59},  {0.87, 6.28},  {6.12, 6.01}};

constexpr Stroke playStrokes[]{{true, playOutline}};
constexpr Stroke pauseStrokes[]{{true, pauseLeft}, {true, pauseRight}};
constexpr Stroke xmarkStrokes[]{{false, crossDown}, {false, crossUp}};
constexpr Stroke plusStrokes[]{{false, plusDown}, {false, plusAcross}};
constexpr Stroke chevronStrokes[]{{false, chevronBack}};
constexpr Stroke checkStrokes[]{{false, tick}};
constexpr Stroke starStrokes[]{{true, star}};

constexpr std::array symbols{
    Symbol{"play.fill", "media-playback-start-symbolic", playStrokes},
    Symbol{"pause.fill", "media-playback-pause-symbolic", pauseStrokes},
    Symbol{"xmark", "window-close-symbolic", xmarkStrokes},
    Symbol{"plus", "list-add-symbolic", plusStrokes},
    Symbol{"chevron.backward", "go-previous-symbolic", chevronStrokes},
    Symbol{"checkmark", "object-select-symbolic", checkStrokes},
    Symbol{"star.fill", "starred-symbolic", starStrokes},
};

const Symbol* find(QStringView name)
{
    for (const Symbol& symbol : symbols)
        if (name == QLatin1StringView(symbol.name.data(), qsizetype(symbol.name.size())))
            return &symbol;
    return nullptr;
}

QRectF square(const QRectF& box)
{
    const double side = std::min(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

void drawStrokes(QPainter& painter, const Symbol& symbol, const QRectF& area, const QColor& color)
{
    const double scale = area.width() / grid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    for (const Stroke& stroke : symbol.strokes) {
        QPainterPath path;
        path.moveTo(stroke.points.front());
        for (const QPointF& point : stroke.points.subspan(1))
            path.lineTo(point);
        if (stroke.filled) {
            path.closeSubpath();
            painter.fillPath(path, color);
        } else {
            painter.strokePath(path, QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.restore();
}

// The theme's picture with every pixel in `color`, keeping its coverage.
bool drawThemed(QPainter& painter, const Symbol& symbol, const QRectF& area, const QColor& color)
{
    const QString name = QString::fromLatin1(symbol.themeName);
    if (!QIcon::hasThemeIcon(name))
        return false;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = std::max(1, int(std::ceil(area.width())));
    QPixmap picture = QIcon::fromTheme(name).pixmap(QSize(side, side), ratio);
    if (picture.isNull())
        return false;
    QPainter tint(&picture);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(QRectF(QPointF(), picture.deviceIndependentSize()), color);
    tint.end();
    painter.drawPixmap(area, picture, QRectF(picture.rect()));
    return true;
}

class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor color)
        : name_(std::move(name))
        , color_(color)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor ink = color_;
        if (mode == QIcon::Disabled)
            ink.setAlphaF(ink.alphaF() * 0.4f);
        Icons::paint(*painter, name_, rect, ink);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new SymbolEngine(name_, color_); }
    QString key() const override { return QStringLiteral("KestrovaSymbol"); }

private:
    QString name_;
    QColor color_;
};

} // namespace

bool Icons::has(QStringView name)
{
    return find(name) != nullptr;
}

QIcon Icons::symbol(QStringView name, const QColor& color)
{
    if (!has(name))
        return {};
    return QIcon(new SymbolEngine(name.toString(), color));
}

void Icons::paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color)
{
    const Symbol* symbol = find(name);
    if (!symbol)
        return;
    if (!drawThemed(painter, *symbol, square(box), color))
        drawStrokes(painter, *symbol, square(box), color);
}
