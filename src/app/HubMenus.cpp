#include "app/HubMenus.h"

#include "app/AppDelegate.h"
#include "app/StatusItem.h"
#include "games/GamesMenu.h"
#include "games/engine/GameBase.h"
#include "games/engine/GameController.h"

#include <QMenu>
#include <QPointer>

namespace HubMenus {

std::unique_ptr<StatusItem> makeStatusItem(AppDelegate& hub)
{
    auto item = std::make_unique<StatusItem>();
    QPointer<AppDelegate> guard(&hub);
    QMenu* games = GamesMenu::make(
        [guard](GameKind kind) {
            if (guard)
                guard->playGame(kind);
        },
        [&hub](GameKind kind) { return bool(hub.games().makeGame(kind)); });
    item->addGames(games);
    return item;
}

} // namespace HubMenus
