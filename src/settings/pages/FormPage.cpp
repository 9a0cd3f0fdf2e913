/*
 * Lays out a settings page as a scrolling column of sections, which the pages derived from it fill
 * through addSection.
 */
#include "settings/pages/FormPage.h"

#include "settings/wardrobe/FormSection.h"

#include <QVBoxLayout>

FormPage::FormPage(QWidget* parent)
    : QScrollArea(parent)
{
    // Makes the content follow the width of the view, so sections fill it.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(this);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 16, 20, 20);
    column_->setSpacing(16);
    // Has to stay the last item, because addSection inserts at count - 1: with two sections and
    // the stretch, the third section goes to index 2.
    column_->addStretch();
    setWidget(content);
}

FormSection* FormPage::addSection(const QString& header, const QString& footer)
{
    auto* section = new FormSection(header, footer, widget());
    // Before the closing stretch, which keeps a short form at the top.
    column_->insertWidget(column_->count() - 1, section);
    return section;
}
