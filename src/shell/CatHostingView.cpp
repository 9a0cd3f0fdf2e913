/*
 * Makes the root its child and keeps it stretched over the whole view for as long as the root
 * lives.
 */
#include "shell/CatHostingView.h"

CatHostingView::CatHostingView(QWidget* root, QWidget* parent) : QWidget(parent), root_(root)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    root->setParent(this);
    root->setGeometry(rect());
}

void CatHostingView::resizeEvent(QResizeEvent* event)
{
    if (root_)
        root_->setGeometry(rect());
    QWidget::resizeEvent(event);
}
