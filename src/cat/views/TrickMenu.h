#pragma once

#include "cat/brain/Trick.h"

#include <QMenu>

#include <functional>
#include <memory>

// The tricks as a context menu offers them: a header with the training
// level, then one row per trick, a greyed "… — с N уровня" for those still
// locked and an item that calls `onTrick` for the others.
std::unique_ptr<QMenu> makeTrickMenu(int level, std::function<void(Trick)> onTrick);
