#include "cat/views/CatLayer.h"

#include "cat/brain/CatBrain.h"

#include <QPaintEvent>

CatLayer::CatLayer(CatBrain& brain, QWidget* parent)
    : QWidget(parent)
    , brain_(brain)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&brain, &CatBrain::changed, this, &CatLayer::refresh);
}

void CatLayer::refresh()
{
    if (!isVisible()) {
        // Hidden, nothing is repainted; the next show paints it all.
        shown_.reset();
        return;
    }
    Look now = look();
    if (shown_ && *shown_ == now)
        return;
    update(shown_ ? QRegion(shown_->area) + now.area : QRegion(rect()));
    shown_ = std::move(now);
}

bool CatLayer::reaches(const QPaintEvent& event) const
{
    // What refresh() last saw is what is to be painted; worked out afresh
    // only for a layer never shown (painted off screen).
    const QRect area = shown_ ? shown_->area : look().area;
    return !area.isEmpty() && event.region().intersects(area);
}

void CatLayer::resizeEvent(QResizeEvent* event)
{
    // Qt repaints a resized layer whole.
    shown_ = look();
    QWidget::resizeEvent(event);
}

void CatLayer::showEvent(QShowEvent* event)
{
    // Qt paints a layer that comes into view whole.
    shown_ = look();
    QWidget::showEvent(event);
}
