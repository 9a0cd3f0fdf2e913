#pragma once

#include "cat/brain/Trick.h"

#include <QWidget>

#include <functional>
#include <memory>

class CatBrain;
class CatSpriteSheet;
class LayerStack;
class QMenu;

// The cat outside, in the middle of the roaming panel (the panel moves with
// it): its sprite, wardrobe and effects, lowered by the brain's sink. A
// double click calls `onDoubleClick`; the context menu offers the tricks and
// "Домой".
class RoamCatView : public QWidget {
    Q_OBJECT
public:
    RoamCatView(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);

    std::function<void()> onDoubleClick;
    std::function<void(Trick)> onTrick;
    // The cat's training level for the menu's header and rows.
    std::function<int()> trainingLevel;

    // The context menu as it opens now.
    std::unique_ptr<QMenu> menu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void place();

    CatBrain& brain_;
    LayerStack* figure_;
};
