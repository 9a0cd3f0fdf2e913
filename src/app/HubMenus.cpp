/*
 * Builds the status item and the tray's cat icon, and ties their entries to the hub's commands,
 * shelf and games. Entries call back into the hub when chosen, and the texts that change are given
 * as functions, so they are worked out when asked for. The status item comes first, because the
 * icon draws into its tray icon. A rename has to be pushed to the places that show the name, which
 * is what renamed does.
 */
#include "app/HubMenus.h"

#include "app/AppDelegate.h"
#include "app/HubCallback.h"
#include "app/HubCommands.h"
#include "app/MenuIcon.h"
#include "app/StatusItem.h"
#include "app/TimerMenu.h"
#include "cat/training/Training.h"
#include "cat/views/TrickMenu.h"
#include "games/GamesMenu.h"
#include "games/engine/GameBase.h"
#include "games/engine/GameController.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "settings/coins/Coins.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shell/CatSettings.h"
#include "shell/CoinWords.h"
#include "system/color/ColorPick.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace HubMenus {

namespace {

// The shelf is looked up when an entry is chosen, not when the menu is made, so these actions can
// be built before the shelf exists and do nothing without it.
StatusActions statusActions(AppDelegate& hub)
{
    StatusActions actions;
    QPointer<AppDelegate> guard(&hub);
    actions.catLine = [guard] { return guard ? catLine(*guard) : QString(); };
    actions.noteKey = [&hotKeys = hub.services().hotKeys] { return hotKeys.character(KeyCode::grave); };
    actions.showCat = onHub<CatPage>(hub, [](AppDelegate& h, CatPage page) { h.showCat(page); });
    actions.showPage = onHub<ShelfPage>(hub, [](AppDelegate& h, ShelfPage page) {
        if (h.shelf())
            h.shelf()->showPage(page);
    });
    actions.newNote = onHub(hub, HubCommands::openNote);
    actions.clipboard = onHub(hub, [](AppDelegate& h) {
        if (h.shelf())
            h.shelf()->open(ShelfMode::picker);
    });
    actions.pickColor = onHub(hub, [](AppDelegate& h) { h.colorPick().sample(); });
    actions.callHome = onHub(hub, HubCommands::callHome);
    actions.photo = onHub(hub, HubCommands::takePhoto);
    return actions;
}

} // namespace

std::unique_ptr<StatusItem> makeStatusItem(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    // The second function tells whether a kind can be played by making a game of it and discarding
    // the result at once. The controller's `makeGame` must be set before that question is asked,
    // which HubGames::wireMaker does.
    QMenu* games = GamesMenu::make(
        [guard](GameKind kind) {
            if (guard)
                guard->playGame(kind);
        },
        [&hub](GameKind kind) { return bool(hub.games().makeGame(kind)); });
    Training& training = hub.training();
    // The level is read through a reference each time, so the menu follows the training without
    // being told, and the training must outlive the status item.
    auto item = std::make_unique<StatusItem>(
        statusActions(hub), [&training] { return training.level(); }, hub.timers(), hub.services().clock,
        hub.services().scheduler, games);
    // The submenus belong to the finished item, so their callbacks can be set only after it is
    // made. A trick chosen here gets the menus' number of repeats.
    item->trickMenu().onTrick = onHub<Trick>(hub, [](AppDelegate& h, Trick trick) {
        HubCommands::performTrick(h, trick, HubCommands::menuTries);
    });
    item->timerMenu().openTab = onHub(hub, [](AppDelegate& h) {
        if (h.shelf())
            h.shelf()->showPage(ShelfPage::timer);
    });
    return item;
}

std::unique_ptr<MenuIcon> makeMenuIcon(AppDelegate& hub)
{
    // The button's functions keep a reference to this tray icon, so the status item must exist
    // before this call and outlast the menu icon.
    QSystemTrayIcon& tray = hub.statusItem()->trayIcon();
    MenuIcon::Button button{
        [&tray](const QIcon& icon) { tray.setIcon(icon); },
        [&tray](const QString& tip) { tray.setToolTip(tip); },
    };
    return std::make_unique<MenuIcon>(hub.brain(), hub.sprites(), hub.services().scheduler,
                                      std::move(button));
}

// Example: for a cat named "%2" at level 4 the line begins "%2 — уровень 4". Chained calls of
// arg() would have put the 4 in place of the name as well.
QString catLine(AppDelegate& hub)
{
    // One pass over the pattern: a "%2" in the name stays as typed.
    return QStringLiteral("%1 — уровень %2 · %3")
        .arg(CatSettings::shownName(), QString::number(hub.training().level()),
             CoinWords::count(hub.coins().balance()));
}

// Does nothing while either side is absent, so a window made before the status item has to be
// bound again later.
void bindKeys(AppDelegate& hub, QWidget* window)
{
    if (hub.statusItem() && window)
        hub.statusItem()->bindKeys(*window);
}

// Each place is checked on its own, since a missing window or icon must not keep the others from
// showing the new name.
void renamed(AppDelegate& hub)
{
    if (hub.statusItem())
        hub.statusItem()->refreshCatItem();
    if (hub.menuIcon())
        hub.menuIcon()->updateTooltip();
    if (hub.settingsWindow())
        hub.settingsWindow()->updateTitle();
}

} // namespace HubMenus
