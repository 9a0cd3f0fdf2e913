/*
 * Stacks the cat's figure and, if asked, a window top over a painted sky gradient. The constructor
 * sets up the child widgets, which the scene owns as their parent, and paintEvent fills in only
 * the sky behind them.
 */
#include "expression/photo/OutShot.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/CatEffectsView.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"
#include "cat/views/LayerStack.h"
#include "expression/photo/CatPhoto.h"
#include "expression/photo/WindowTop.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <initializer_list>

namespace {
// The cat's box, whose bottom line the window's top meets 3 points above it.
constexpr int catHeight = 57;
constexpr int windowTop = 54;
constexpr double catX = 60;
} // namespace

OutShot::OutShot(CatBrain& brain, CatSpriteSheet* sheet, bool onWindow, QWidget* parent)
    : QWidget(parent)
{
    resize(int(CatPhoto::sceneSize.width), int(CatPhoto::sceneSize.height));
    auto* cat = new LayerStack(this);
    // The brain's sink moves the whole box down, so sprite, wear and effects stay aligned.
    cat->setGeometry(0, int(std::lround(brain.sink())), width(), catHeight);
    auto* sprite = new CatSpriteView(brain, sheet, cat);
    auto* wear = new CatWearView(brain, cat);
    auto* effects = new CatEffectsView(brain, cat);
    // The three layers share one fixed x, which keeps the figure in the middle of the 120-point
    // scene.
    for (CatFigureLayer* layer : std::initializer_list<CatFigureLayer*>{sprite, wear, effects})
        layer->setFixedX(catX);
    // Created after the cat, the window top lies in front of it and hides what reaches below 54.
    // Its 26 points fill the rest of the 80.
    if (onWindow)
        (new WindowTop(this))->setGeometry(0, windowTop, width(), 26);
}

void OutShot::paintEvent(QPaintEvent*)
{
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor::fromRgbF(0.33f, 0.45f, 0.78f));
    sky.setColorAt(1, QColor::fromRgbF(0.66f, 0.52f, 0.76f));
    QPainter(this).fillRect(rect(), sky);
}
