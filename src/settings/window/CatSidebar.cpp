/*
 * Paints the list of pages and turns a left click on a row into the `picked` signal. Painting and
 * hit testing both take their geometry from `rowRect`, so what is drawn and what can be clicked
 * stay in step. A click does not move the highlight: the owner answers `picked` by calling
 * `setCurrent`, which repaints.
 */
#include "settings/window/CatSidebar.h"

#include "shell/Contrast.h"
#include "shell/WindowInk.h"
#include "settings/window/PixelIcon.h"
#include "shell/UiFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int rowHeight = 30;
constexpr int headerHeight = 28;
constexpr int sideInset = 8;
constexpr int topInset = 10;
// Measured from the row's left edge, like `iconLeft`. At scale 1 the icon covers 8 to 32, which
// leaves 4 before the title.
constexpr int textLeft = 36;
constexpr int iconLeft = 8;
constexpr double rowRadius = 6;

QFont rowFont() { return UiFont::system(12); }
QFont headerFont() { return UiFont::system(10, QFont::DemiBold); }

// The section a page opens, when it is the first of one.
bool opensSection(CatPage page)
{
    // Testing for 0 first keeps page -1 from being looked up. Pages of one section must be
    // neighbours in the enum, or its header would appear twice.
    const int i = int(page);
    return i == 0 || CatPages::section(page) != CatPages::section(CatPage(i - 1));
}

} // namespace

CatSidebar::CatSidebar(std::function<bool(CatPage)> available, QWidget* parent)
    : QWidget(parent)
    , available_(std::move(available))
{
    setFixedWidth(width);
}

void CatSidebar::setCurrent(CatPage page)
{
    if (page == current_)
        return;
    current_ = page;
    update();
}

// Walks the pages from the top, adding a header's height before the comparison so that a section's
// first row lies below its header. Home gets y = 10 + 28 = 38; character, after five rows and a
// second header, gets 38 + 150 + 28 = 216.
QRect CatSidebar::rowRect(CatPage page) const
{
    int y = topInset;
    for (const CatPage p : allCases<CatPage>()) {
        if (opensSection(p))
            y += headerHeight;
        if (p == page)
            break;
        y += rowHeight;
    }
    // The height is 2 less than the step between rows, leaving a gap that belongs to no row.
    return {sideInset, y, width - 2 * sideInset, rowHeight - 2};
}

void CatSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::AlternateBase));
    const qreal dpr = devicePixelRatioF();
    for (const CatPage page : allCases<CatPage>()) {
        const QRect row = rowRect(page);
        if (opensSection(page)) {
            painter.setFont(headerFont());
            painter.setPen(WindowInk::secondary(colors));
            // Uses the space `rowRect` left above the section's first row.
            painter.drawText(QRect(row.left() + 6, row.top() - headerHeight, row.width(), headerHeight - 2),
                             Qt::AlignLeft | Qt::AlignBottom, CatPages::section(page));
        }
        const bool selected = page == current_;
        const bool enabled = available(page);
        if (selected) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath plate;
            plate.addRoundedRect(QRectF(row), rowRadius, rowRadius);
            // The desktop's accent, deepened where white on it would not read,
            // with a margin: smoothed, the titles' white never quite reaches white.
            painter.fillPath(plate, Contrast::against(WindowInk::accent(colors), Qt::white, 5));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        QColor ink = selected ? QColor(Qt::white) : WindowInk::primary(colors);
        // Comes after the selected case, so an unavailable page is drawn in the disabled colour
        // even when current.
        if (!enabled)
            ink = colors.color(QPalette::Disabled, QPalette::WindowText);
        const QImage icon = PixelIcon::image(CatPages::picture(page), selected, ink, dpr);
        const qreal side = PixelIcon::side(dpr);
        // Whole device pixels, so every cell stays sharp.
        const QPointF at(std::round((row.left() + iconLeft) * dpr) / dpr,
                         std::round((row.center().y() + 0.5 - side / 2) * dpr) / dpr);
        // The lowered opacity must end with the icon; the title is dimmed by its colour alone.
        painter.save();
        if (!enabled)
            painter.setOpacity(0.45);
        painter.drawImage(at, icon);
        painter.restore();
        painter.setFont(rowFont());
        painter.setPen(ink);
        painter.drawText(row.adjusted(textLeft, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, CatPages::title(page));
    }
}

void CatSidebar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (const CatPage page : allCases<CatPage>())
        if (rowRect(page).contains(event->position().toPoint()) && available(page)) {
            Q_EMIT picked(page);
            return;
        }
}
