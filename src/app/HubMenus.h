#pragma once

#include <memory>

class AppDelegate;
class StatusItem;

// The hub's wiring of the menus: the status item and what each of its
// submenus starts.
namespace HubMenus {

// The status item with its "Мини-игры" submenu; a kind this build has no
// game for stays in the list, greyed out.
std::unique_ptr<StatusItem> makeStatusItem(AppDelegate& hub);

} // namespace HubMenus
