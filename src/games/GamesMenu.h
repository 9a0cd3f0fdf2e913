#pragma once

#include "games/kinds/GameKind.h"

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// The status menu's "Мини-игры" submenu: one item per menu kind, in order,
// each tagged with its index in that list.
namespace GamesMenu {
// Choosing an item calls `playGame` with its kind; a kind `available` turns
// down is listed greyed out. `available` is asked once, as the menu first
// opens: the answer may cost making the game.
QMenu* make(std::function<void(GameKind)> playGame, std::function<bool(GameKind)> available = {},
            QWidget* parent = nullptr);
// The kind an item's tag names; none for a tag outside the list.
std::optional<GameKind> kindForTag(int tag);
} // namespace GamesMenu
