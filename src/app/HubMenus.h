#pragma once

#include <QString>

#include <memory>

class AppDelegate;
class MenuIcon;
class QWidget;
class StatusItem;

// The hub's wiring of the menus: the status item, what each of its items
// starts, and its live cat icon.
namespace HubMenus {

// The status item with its menu; a game kind this build has no game for
// stays in "Мини-игры", greyed out.
std::unique_ptr<StatusItem> makeStatusItem(AppDelegate& hub);
// The cat in the tray, following the brain.
std::unique_ptr<MenuIcon> makeMenuIcon(AppDelegate& hub);
// The first line: the cat's name, its level and its coins.
QString catLine(AppDelegate& hub);
// After a rename: the first line, the tooltip and the cat window's title say the new name.
void renamed(AppDelegate& hub);
// The settings and quit keys the status menu shows work in `window` too
// (a window of the app's, perhaps made anew); nothing for none.
void bindKeys(AppDelegate& hub, QWidget* window);

} // namespace HubMenus
