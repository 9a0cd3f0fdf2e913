#pragma once

#include "shelf/panel/ShelfPage.h"

#include <QMap>
#include <QWidget>

class HotKeys;
class QCheckBox;

// One switch per shelf tab that can be hidden (the shelf itself cannot),
// filled once from the stored visibility; a flip stores it and the tab bar
// follows. A change made elsewhere shows the next time the view is made.
class ShelfPageToggles final : public QWidget {
    Q_OBJECT
public:
    explicit ShelfPageToggles(HotKeys& keys, QWidget* parent = nullptr);

    QCheckBox* toggle(ShelfPage page) const { return toggles_.value(page); }

private:
    QMap<ShelfPage, bool> on_;
    QMap<ShelfPage, QCheckBox*> toggles_;
};
