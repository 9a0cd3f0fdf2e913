/*
 * Paints the page buttons itself and finds the cell under a point by geometry, with no child
 * widgets. `visibleTabs_` is a copy of the visible pages in the settings; size, hit test and
 * painting read it, and `settingsChanged` renews it. A click ends in `ShelfUI::setTab`, whose
 * signal repaints the bar, as it does for tab changes made elsewhere.
 */
#include "shelf/panel/ShelfTabBar.h"

#include "platform/storage/Defaults.h"
#include "shelf/panel/ShelfUI.h"
#include "shell/Icons.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr double cornerRadius = 6;
// The symbol as the system font's at 11 points.
constexpr double symbolSide = 11;
// Drawn again this far to the right, the current page's symbol is semibold.
constexpr double semiboldShift = 0.5;
constexpr double dotSide = 5;
const QColor dotColor(0xFF, 0x95, 0x00);

} // namespace

ShelfTabBar::ShelfTabBar(ShelfUI& ui, QWidget* parent)
    : QWidget(parent)
    , ui_(ui)
    , visibleTabs_(ShelfPages::visible())
{
    setMouseTracking(true);
    connect(&ui, &ShelfUI::tabChanged, this, qOverload<>(&QWidget::update));
    connect(&Defaults::standard(), &Defaults::changed, this, &ShelfTabBar::settingsChanged);
}

void ShelfTabBar::settingsChanged()
{
    // Compared with the copy, so a settings change that leaves the pages alone costs no new
    // layout.
    const QList<ShelfPage> visible = ShelfPages::visible();
    if (visible != visibleTabs_) {
        visibleTabs_ = visible;
        updateGeometry();
        update();
    }
    // The copy is renewed first, so listeners of this tab change already find the new row of
    // cells.
    if (!ShelfPages::isVisible(ui_.tab()))
        ui_.setTab(ShelfPage::shelf);
}

QSize ShelfTabBar::sizeHint() const
{
    const auto count = int(visibleTabs_.size());
    // Six pages take 6 * 22 + 5 * 1 = 137; the max keeps an empty row at 0 instead of -1.
    return {count * cellWidth + std::max(count - 1, 0) * gap, cellHeight};
}

QRect ShelfTabBar::cellRect(ShelfPage page) const
{
    const auto index = int(visibleTabs_.indexOf(page));
    if (index < 0)
        return {};
    // The row keeps to the right of the bar and is centred in its height.
    const int left = width() - sizeHint().width() + index * (cellWidth + gap);
    return {left, (height() - cellHeight) / 2, cellWidth, cellHeight};
}

std::optional<ShelfPage> ShelfTabBar::pageAt(QPoint point) const
{
    // The gaps between cells belong to no page, so a point there answers nothing.
    for (const ShelfPage page : visibleTabs_)
        if (cellRect(page).contains(point))
            return page;
    return std::nullopt;
}

bool ShelfTabBar::showsTimerDot() const
{
    return ui_.tab() != ShelfPage::timer && visibleTabs_.contains(ShelfPage::timer) && hasTimers && hasTimers();
}

void ShelfTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ShelfPage page : visibleTabs_) {
        const QRectF cell = cellRect(page);
        const bool current = page == ui_.tab();
        if (current) {
            QPainterPath back;
            back.addRoundedRect(cell, cornerRadius, cornerRadius);
            painter.fillPath(back, QColor(255, 255, 255, int(0.16 * 255)));
        }
        // A symbol of 11 in a cell of 22 by 20 starts 5.5 from its left and 4.5 from its top.
        const QRectF box(cell.center().x() - symbolSide / 2, cell.center().y() - symbolSide / 2, symbolSide,
                         symbolSide);
        const QColor ink(255, 255, 255, int((current ? 0.95 : 0.55) * 255));
        Icons::paint(painter, icon(page), box, ink);
        if (current)
            Icons::paint(painter, icon(page), box.translated(semiboldShift, 0), ink);
        if (page == ShelfPage::timer && showsTimerDot()) {
            // In the cell's top trailing corner, 3 in and 2 down.
            const QRectF dot(cell.right() - dotSide - 3, cell.top() + 2, dotSide, dotSide);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dotColor);
            painter.drawEllipse(dot);
        }
    }
}

bool ShelfTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Given the cell's rectangle, Qt hides the tip once the pointer leaves that cell.
        if (const std::optional<ShelfPage> page = pageAt(help->pos()))
            QToolTip::showText(help->globalPos(), title(*page), this, cellRect(*page));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ShelfTabBar::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton ? pageAt(event->position().toPoint()) : std::nullopt;
    // A press on a gap or with another button is left unaccepted, so it goes on to the parent
    // widget.
    event->setAccepted(pressed_.has_value());
}

void ShelfTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Forgotten before the test, so one press counts for one release; sliding to another cell
    // calls the click off.
    const std::optional<ShelfPage> pressed = std::exchange(pressed_, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed && pageAt(event->position().toPoint()) == pressed)
        ui_.setTab(*pressed);
}
