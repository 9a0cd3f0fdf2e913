#include "app/HubCoins.h"

#include "app/AppDelegate.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "games/kinds/GameStats.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "settings/coins/Coins.h"
#include "shell/CatSettings.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace HubCoins {

namespace {

constexpr double earnBubbleDelay = 3.0;

// Credits that come together (the welcome gift and the day's first visit)
// are said one after the other, each once the one before has gone.
struct EarnLines {
    QStringList waiting;
    bool saying = false;
};

void sayNextEarned(const QPointer<AppDelegate>& guard, const std::shared_ptr<EarnLines>& lines)
{
    if (!guard || lines->waiting.isEmpty()) {
        lines->saying = false;
        return;
    }
    // A tucked tongue would leave the cat quiet and the line unsaid.
    guard->tongueFirst([guard, lines] {
        if (!guard)
            return;
        guard->bubble(lines->waiting.takeFirst(), BubbleStyle::happy);
        guard->after(Speech::shownFor + Speech::fadeOut, [guard, lines] { sayNextEarned(guard, lines); });
    });
}

} // namespace

std::unique_ptr<Coins> makeCoins(HubServices& services, Training& training)
{
    return std::make_unique<Coins>(Coins::Services{services.clock, services.scheduler, services.random,
                                                   Defaults::standard(), training, services.keys, services.idle});
}

void wire(AppDelegate& hub, GameStats& games, HubServices& services)
{
    Coins& coins = hub.coins();
    QPointer<AppDelegate> guard(&hub);
    coins.onEarn = [guard, lines = std::make_shared<EarnLines>()](qint64, const QString& text) {
        if (!guard)
            return;
        guard->sounds().play(CatSound::coin);
        lines->waiting.append(text);
        if (lines->saying)
            return;
        lines->saying = true;
        // The bubble waits, so what the same moment makes the cat say (a find's remark) comes first.
        guard->after(earnBubbleDelay, [guard, lines] { sayNextEarned(guard, lines); });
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
