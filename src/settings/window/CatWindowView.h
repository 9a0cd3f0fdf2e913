#pragma once

#include "settings/window/CatPage.h"

#include <QWidget>

#include <functional>

class CatSidebar;
class CatWindowModel;

// The cat window's content, 860 × 600: the sidebar on the left and the shown
// page beside it, built afresh each time a page is shown.
class CatWindowView final : public QWidget {
    Q_OBJECT
public:
    // Builds a page's view; no maker, or no view from it, leaves the page blank.
    using PageMaker = std::function<QWidget*(CatPage page, QWidget* parent)>;

    CatWindowView(CatWindowModel& model, PageMaker makePage, std::function<bool(CatPage)> available,
                  QWidget* parent = nullptr);

    // The page shown: the model's (home when none), or the first page this
    // build can show when it cannot show that one.
    CatPage shownPage() const;
    QWidget* detail() const { return detail_; }
    CatSidebar* sidebar() const { return sidebar_; }

private:
    void showPage();

    CatWindowModel& model_;
    PageMaker makePage_;
    std::function<bool(CatPage)> available_;
    CatSidebar* sidebar_;
    QWidget* detail_ = nullptr;
    std::optional<CatPage> built_;
};
