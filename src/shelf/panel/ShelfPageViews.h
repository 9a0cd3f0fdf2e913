#pragma once

#include "shelf/panel/ShelfPage.h"

#include <functional>
#include <map>

class QWidget;
class ShelfStore;
class ShelfUI;

// What a page view is made with: the panel's shelf and its UI state (the
// notes' open note, the clipboard's keyboard choice); every other model the
// factory brings itself.
struct ShelfPageContext {
    ShelfUI& ui;
    ShelfStore& store;
};

// The views of the pages, made afresh each time the page comes up. The pages
// of subsystems above the shelf are handed in by the hub; a page without a
// factory shows nothing under its title.
using ShelfPageViews = std::map<ShelfPage, std::function<QWidget*(const ShelfPageContext& context)>>;
