#pragma once

#include "shelf/panel/ShelfPage.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ShelfUI;

// The row of small page buttons in the panel's header: one cell per visible
// page, the page shown lit. A click shows the cell's page. The pages shown
// follow the settings at once: switching off the page on screen moves the
// panel to the shelf.
class ShelfTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellWidth = 22;
    static constexpr int cellHeight = 20;
    static constexpr int gap = 1;

    explicit ShelfTabBar(ShelfUI& ui, QWidget* parent = nullptr);

    const QList<ShelfPage>& visibleTabs() const { return visibleTabs_; }
    // Where the page's cell is; empty for a page not shown.
    QRect cellRect(ShelfPage page) const;
    // Whether the timer cell wears its orange dot now.
    bool showsTimerDot() const;

    // Whether the timer engine holds any timer; the timer cell wears a dot
    // while it does and another page shows. Call `timersChanged` after changes.
    std::function<bool()> hasTimers;
    void timersChanged() { update(); }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<ShelfPage> pageAt(QPoint point) const;
    void settingsChanged();

    ShelfUI& ui_;
    QList<ShelfPage> visibleTabs_;
    std::optional<ShelfPage> pressed_;
};
