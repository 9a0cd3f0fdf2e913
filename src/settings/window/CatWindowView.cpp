/*
 * Keeps the sidebar and the page beside it in line with the model. A picked row only sets the
 * model's page; `pageChanged` then runs `showPage`, which moves the highlight and swaps the view.
 * Changes from elsewhere, such as a link in a page, take the same path.
 */
#include "settings/window/CatWindowView.h"

#include "settings/window/CatSidebar.h"
#include "settings/window/CatWindowModel.h"

#include <QHBoxLayout>

CatWindowView::CatWindowView(CatWindowModel& model, PageMaker makePage, std::function<bool(CatPage)> available,
                             QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , makePage_(std::move(makePage))
    , available_(std::move(available))
    , sidebar_(new CatSidebar(available_, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar_);
    connect(sidebar_, &CatSidebar::picked, &model_, [this](CatPage page) { model_.setPage(page); });
    connect(&model_, &CatWindowModel::pageChanged, this, &CatWindowView::showPage);
    // The model may already hold a page from before this view existed, and no signal will come for
    // it.
    showPage();
}

CatPage CatWindowView::shownPage() const
{
    const CatPage asked = model_.page().value_or(CatPage::home);
    if (available_(asked))
        return asked;
    for (const CatPage page : allCases<CatPage>())
        if (available_(page))
            return page;
    // With no page available, the asked one is returned and `showPage` leaves it blank.
    return asked;
}

void CatWindowView::showPage()
{
    const CatPage page = shownPage();
    sidebar_->setCurrent(page);
    // Keeps the view and its state when the page is the same, as when the model goes from none to
    // home.
    if (built_ == page && detail_)
        return;
    if (detail_) {
        // The page may itself have asked for the switch (a link to another
        // page) and still be inside its handler: it goes once that returns.
        layout()->removeWidget(detail_);
        detail_->hide();
        detail_->deleteLater();
    }
    detail_ = makePage_ && available_(page) ? makePage_(page, this) : nullptr;
    if (!detail_)
        detail_ = new QWidget(this);
    built_ = page;
    static_cast<QHBoxLayout*>(layout())->addWidget(detail_, 1);
    detail_->show();
}
