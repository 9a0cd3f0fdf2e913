#pragma once

#include "shelf/panel/ShelfPageViews.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ShelfStore;
class ShelfTabBar;
class ShelfUI;

// The shelf panel's root: on the panel's black shape, the page's title and
// the tab bar in the band beside the tongue, the music row's room under it,
// and the page of `ui.tab` below. Whatever is dropped on it goes onto the
// shelf.
class ShelfRootView : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 14;
    static constexpr double bottomRadius = 18;

    ShelfRootView(ShelfUI& ui, ShelfStore& store, ShelfPageViews pages, QWidget* parent = nullptr);

    ShelfTabBar& tabBar() const { return *tabBar_; }
    // The page shown; none for a page that has no view.
    QWidget* page() const { return page_; }
    // Where the page lies in the view.
    QRect pageRect() const;

    // The music row's height now; 0 while unset.
    std::function<double()> musicRowHeight;
    // Makes the music row, placed in its room while it has a height.
    std::function<QWidget*(QWidget* parent)> makeMusicRow;
    // Puts the music row in its room, made or dropped as its height says.
    void placeMusicRow();
    QWidget* musicRow() const { return musicRow_; }
    // After each change of the page shown.
    std::function<void()> onTabChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showPage();
    void layOut();
    double bandHeight() const;

    ShelfUI& ui_;
    ShelfStore& store_;
    ShelfPageViews pages_;
    ShelfTabBar* tabBar_;
    QPointer<QWidget> page_;
    QPointer<QWidget> musicRow_;
};
