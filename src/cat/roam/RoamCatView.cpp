/*
 * Stacks the sprite, wardrobe and effects in one figure widget, which follows the brain's sink
 * whenever the brain publishes a change; the layers are centred again at each resize. Double
 * clicks and chosen tricks go out through optional callbacks, while the way home is asked of the
 * brain directly.
 */
#include "cat/roam/RoamCatView.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/CatEffectsView.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"
#include "cat/views/LayerStack.h"
#include "cat/views/TrickMenu.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <cmath>

RoamCatView::RoamCatView(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent)
    : QWidget(parent)
    , brain_(brain)
    , figure_(new LayerStack(this))
{
    auto* sprite = new CatSpriteView(brain, sheet, figure_);
    auto* wear = new CatWearView(brain, figure_);
    auto* effects = new CatEffectsView(brain, figure_);
    for (CatFigureLayer* layer : {static_cast<CatFigureLayer*>(sprite), static_cast<CatFigureLayer*>(wear),
                                  static_cast<CatFigureLayer*>(effects)})
        layer->setFixedX(width() / 2.0);
    connect(&brain, &CatBrain::changed, this, &RoamCatView::place);
}

void RoamCatView::place()
{
    const QRect frame(0, int(std::lround(brain_.sink())), width(), height());
    // A change that leaves the rounded sink alone moves no widget.
    if (figure_->geometry() != frame)
        figure_->setGeometry(frame);
}

void RoamCatView::resizeEvent(QResizeEvent* event)
{
    // The layers hold a fixed x, so a new width needs a new one: 60 wide puts them at 30.
    for (auto* layer : figure_->findChildren<CatFigureLayer*>(Qt::FindDirectChildrenOnly))
        layer->setFixedX(width() / 2.0);
    place();
    QWidget::resizeEvent(event);
}

void RoamCatView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

std::unique_ptr<QMenu> RoamCatView::menu()
{
    auto menu = TrickMenu::contextMenu(trainingLevel ? trainingLevel() : 1, [this](Trick trick) {
        if (onTrick)
            onTrick(trick);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Домой"), menu.get(), [this] { brain_.roamComeHome(); });
    return menu;
}

void RoamCatView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() blocks until the menu closes, and the temporary owner lives to the end of the
    // statement, so the menu is deleted right after.
    menu()->exec(event->globalPos());
}
