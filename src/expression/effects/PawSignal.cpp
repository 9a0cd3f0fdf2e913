#include "expression/effects/PawSignal.h"

#include "cat/pixel/PixelArt.h"
#include "expression/effects/PawSignalView.h"
#include "platform/desktop/Compositor.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// The spot's disc, in points.
constexpr double spotRadius = 60;

QColor light(double alpha)
{
    return QColor::fromRgbF(0.86f, 0.93f, 1.0f, float(alpha));
}

} // namespace

PawSignal::Placement PawSignal::place(Point from, bool right, const Rect& visibleFrame)
{
    const Point spot{right ? visibleFrame.maxX() - 60 - 40 : visibleFrame.minX() + 100,
                     std::min(visibleFrame.maxY() - 70, from.y - 50)};
    const double bottom = spot.y - spotRadius;
    return {spot,
            {std::min(spot.x - spotRadius, from.x) - 8, bottom - 8, std::abs(from.x - spot.x) + 76,
             std::max(from.y, spot.y + spotRadius) - bottom + 16}};
}

QImage PawSignal::render(Size size, Point from, Point spot, double px)
{
    const int width = int(std::ceil(size.width / px));
    const int height = int(std::ceil(size.height / px));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // From here on in picture pixels, y up as the points are given.
    painter.translate(0, height);
    painter.scale(1, -1);
    painter.setPen(Qt::NoPen);
    const QPointF f(from.x / px, from.y / px);
    const QPointF s(spot.x / px, spot.y / px);
    const double r = spotRadius / px;
    const QPointF d = s - f;
    const double length = std::max(std::hypot(d.x(), d.y()), 1.0);
    const QPointF n(-d.y() / length, d.x() / length);

    // A wedge 3 pixels wide at the cat and as wide as the spot at its end,
    // and a narrower one inside it, so the beam's middle is denser.
    painter.setBrush(light(0.14));
    painter.drawPolygon(QPolygonF{{f + 1.5 * n, s + r * n, s - r * n, f - 1.5 * n}}, Qt::WindingFill);
    painter.drawPolygon(QPolygonF{{f + 0.5 * n, s + 0.6 * r * n, s - 0.6 * r * n, f - 0.5 * n}}, Qt::WindingFill);
    painter.setBrush(light(0.45));
    painter.drawEllipse(QRectF(s.x() - r, s.y() - r, 2 * r, 2 * r));
    painter.setBrush(light(0.85));
    painter.drawEllipse(QRectF(s.x() - r + 3, s.y() - r + 3, 2 * r - 6, 2 * r - 6));

    // The paw's top row stands 6 pixels above the spot's centre, the paw
    // centred on it; its rows go down the picture.
    const int left = int(std::round(s.x())) - int(paw[0].size()) / 2;
    const int top = int(std::round(s.y())) + 6;
    painter.resetTransform();
    painter.fillPath(PixelArt::squares(paw, '#', QPointF(left, height - 1 - top), 1),
                     QColor::fromRgbF(0.10f, 0.12f, 0.24f, 0.9f));
    return picture;
}

PawSignal::PawSignal(Scheduler& scheduler, const Clock& clock, Compositor& compositor)
    : panel_(std::make_unique<NotchPanel>(Rect{}))
    , view_(new PawSignalView)
    , fade_(*panel_, scheduler, clock)
{
    panel_->setLevel(WindowLevel::lowered);
    panel_->setContentView(view_);
    view_->setComposited(compositor.running());
    QObject::connect(&compositor, &Compositor::runningChanged, view_, &PawSignalView::setComposited);
}

PawSignal::~PawSignal() = default;

void PawSignal::show(Point from, bool right, const Rect& visibleFrame)
{
    const Placement placement = place(from, right, visibleFrame);
    const Rect frame = placement.rect.integral();
    const Point origin = frame.origin();
    const QImage picture = render(frame.size(), {from.x - origin.x, from.y - origin.y},
                                  {placement.spot.x - origin.x, placement.spot.y - origin.y}, cell);
    if (picture.isNull())
        return;
    panel_->setFrame(frame);
    view_->setPicture(picture);
    ++generation_;
    // The fade-in replaces a fade-out under way, which would otherwise go on dimming this picture.
    panel_->setWindowOpacity(0);
    panel_->orderFrontRegardless();
    fade_.to(1, fadeIn);
}

void PawSignal::clear()
{
    if (!panel_->isVisible())
        return;
    const int shown = generation_;
    fade_.to(0, fadeOut, [this, shown] {
        if (generation_ != shown)
            return;
        panel_->hide();
        view_->setPicture({});
    });
}
