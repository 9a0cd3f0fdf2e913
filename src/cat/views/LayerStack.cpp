/*
 * Keeps the child widgets as large as the container: those present on each resize, and a new one
 * when it is polished.
 */
#include "cat/views/LayerStack.h"

#include <QChildEvent>

LayerStack::LayerStack(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LayerStack::resizeEvent(QResizeEvent* event)
{
    // Direct children only, since a layer's own children are placed in that layer's coordinates.
    for (QWidget* layer : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layer->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void LayerStack::childEvent(QChildEvent* event)
{
    // Polished: the new layer is fully made, and not yet shown.
    if (event->polished() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setGeometry(rect());
    QWidget::childEvent(event);
}
