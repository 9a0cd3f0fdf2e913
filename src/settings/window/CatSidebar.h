#pragma once

#include "settings/window/CatPage.h"

#include <QWidget>

#include <functional>

// The cat window's sidebar: the pages in their three sections, each row its
// pixel icon and title, the shown page's row filled with the accent colour
// and written in white. A page that this build cannot show is greyed out
// and takes no click.
class CatSidebar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 210;

    // `available` says which pages can be shown.
    CatSidebar(std::function<bool(CatPage)> available, QWidget* parent = nullptr);

    void setCurrent(CatPage page);
    CatPage current() const { return current_; }
    // The row's rectangle.
    QRect rowRect(CatPage page) const;
    bool available(CatPage page) const { return available_(page); }

Q_SIGNALS:
    void picked(CatPage page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<bool(CatPage)> available_;
    CatPage current_ = CatPage::home;
};
