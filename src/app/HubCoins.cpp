#include "app/HubCoins.h"

#include "app/AppDelegate.h"
#include "expression/sound/SoundPlayer.h"
#include "games/kinds/GameStats.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "settings/coins/Coins.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace HubCoins {

namespace {
constexpr double earnBubbleDelay = 3.0;
}

std::unique_ptr<Coins> makeCoins(HubServices& services, Training& training)
{
    return std::make_unique<Coins>(Coins::Services{services.clock, services.scheduler, services.random,
                                                   Defaults::standard(), training, services.keys, services.idle});
}

void wire(AppDelegate& hub, GameStats& games, HubServices& services)
{
    Coins& coins = hub.coins();
    QPointer<AppDelegate> guard(&hub);
    coins.onEarn = [guard](qint64, const QString& text) {
        if (!guard)
            return;
        guard->sounds().play(CatSound::coin);
        // The bubble waits, so what the same moment makes the cat say (a find's remark) comes first.
        guard->after(earnBubbleDelay, [guard, text] {
            if (guard)
                guard->bubble(text, BubbleStyle::happy);
        });
    };
    coins.hideEnabled = [] { return CatSettings::on(CatSettings::Flag::hide); };
    coins.noteKey = [&hotKeys = services.hotKeys] { return hotKeys.character(KeyCode::grave); };

    games.onMedalCoins = [ledger = QPointer<Coins>(&coins)](int amount, const QString& reason) {
        if (ledger)
            ledger->award(amount, reason);
    };
    games.onPlayed = [ledger = QPointer<Coins>(&coins)] {
        if (ledger)
            ledger->played();
    };
    games.handOverPending();
}

} // namespace HubCoins
