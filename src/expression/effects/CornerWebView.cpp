#include "expression/effects/CornerWebView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int spokes = 7;

const QColor threadColor = QColor::fromRgbF(0.94f, 0.94f, 0.97f);
const QColor haloColor(34, 32, 52);
// The halo drawn solid, where a faint one would not show: a grey halfway to
// the thread, which reads on light and dark desktops as the faint one does.
const QColor solidHaloColor = QColor::fromRgbF((haloColor.redF() + threadColor.redF()) / 2,
                                               (haloColor.greenF() + threadColor.greenF()) / 2,
                                               (haloColor.blueF() + threadColor.blueF()) / 2);

// A fixed pseudo-random length factor for spoke i.
double spread(int i)
{
    const double v = std::sin(i * 12.9898) * 43758.5453;
    return v - std::floor(v);
}

} // namespace

CornerWebView::CornerWebView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CornerWebView::setWeb(int stage, bool right)
{
    stage_ = stage;
    right_ = right;
    update();
}

void CornerWebView::setComposited(bool composited)
{
    if (composited == composited_)
        return;
    composited_ = composited;
    update();
}

QPainterPath CornerWebView::path(QSizeF size, int stage, bool right)
{
    const double side = right ? -1 : 1;
    const QPointF corner(right ? size.width() : 0, 0);
    const double usable = std::min(size.width(), size.height()) - 6;
    // Spoke i points (i / 6) of a right angle away from the top edge, down the side at 6.
    const auto along = [&](int i, double radius) {
        const double angle = i / 6.0 * std::numbers::pi / 2;
        return corner + QPointF(side * std::cos(angle) * radius, std::sin(angle) * radius);
    };
    const auto spokeLength = [&](int i) { return usable * (0.82 + 0.18 * spread(i)); };

    QPainterPath path;
    for (int i = 0; i < std::min(stage, spokes); ++i) {
        path.moveTo(corner);
        path.lineTo(along(i, spokeLength(i)));
    }
    for (int ring = 0; ring <= stage - spokes - 1; ++ring) {
        const double radius = usable * (0.2 + 0.11 * ring);
        // A ring never reaches past a short spoke.
        QPointF previous = along(0, std::min(spokeLength(0), radius));
        path.moveTo(previous);
        for (int j = 1; j < spokes; ++j) {
            const QPointF next = along(j, std::min(spokeLength(j), radius));
            const QPointF middle = (previous + next) / 2;
            const QPointF sag = middle + (corner - middle) * 0.1;
            path.cubicTo(sag, sag, next);
            previous = next;
        }
    }
    return path;
}

void CornerWebView::paintEvent(QPaintEvent*)
{
    const QPainterPath web = path(size(), stage_, right_);
    if (web.isEmpty())
        return;
    QPainter painter(this);
    if (!composited_) {
        // Every pixel solid, so the shaped window keeps each thread whole.
        painter.strokePath(web, QPen(solidHaloColor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.strokePath(web, QPen(threadColor, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        return;
    }
    // Threads under a point wide: without smoothing they would break into steps.
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = haloColor;
    faint.setAlphaF(0.35f);
    painter.strokePath(web, QPen(faint, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QColor core = threadColor;
    core.setAlphaF(0.9f);
    painter.strokePath(web, QPen(core, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
