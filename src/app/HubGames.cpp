/*
 * Connects the game controller to the hub and moves the cat out of a game's way and back. A game's
 * start and end only switch the game blocker; started and ended then do the work on the cat, its
 * companions and its visibility. Frames for the game's cat and the points it earns pass through
 * callbacks that check their target is still there.
 */
#include "app/HubGames.h"

#include "app/AppDelegate.h"
#include "app/HubSession.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/training/Training.h"
#include "games/engine/GameController.h"
#include "games/engine/KeyReplay.h"
#include "games/kinds/GameStats.h"
#include "platform/log/DebugLog.h"
#include "platformer/game/CityGame.h"

#include <QPointer>

namespace HubGames {

void wireMaker(GameController& games)
{
    // The inner function is handed on, not called here: a city game is built only when the library
    // asks for one, with the level it passes.
    games.makeGame = [](GameKind kind) {
        return GameBase::make(kind, [](int level) { return std::make_unique<CityGame>(level); });
    };
    // A display test names a file of keys that plays one game through.
    if (const QString path = qEnvironmentVariable("KESTROVA_REPLAY"); !path.isEmpty()) {
        // A file that can't be read leaves `replay` empty and is only logged, so the hub carries
        // on without a replay.
        games.replay = KeyReplay::read(path);
        if (games.replay)
            DebugLog::write("game", QStringLiteral("повтор клавиш:"), games.replay->kind(),
                            games.replay->ticks());
        else
            DebugLog::write("game", QStringLiteral("повтор клавиш не прочитан:"), path);
    }
}

void wire(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    GameController& games = hub.games();
    games.onStart = [guard] {
        if (guard)
            guard->block(Blocker::game, true);
    };
    games.onEnd = [guard] {
        if (guard)
            guard->block(Blocker::game, false);
    };
    // Without a hub or a sprite sheet the game gets a null image, so its drawing has to cope with
    // one.
    games.cats().sheetFrame = [guard](SpriteFrame frame, CatSkin skin, CatHat hat) {
        return guard && guard->sprites() ? guard->sprites()->image(frame, skin, hat) : QImage();
    };
    games.onCleanUp = [guard](CatSkin skin, CatHat hat) {
        if (guard && guard->sprites())
            guard->sprites()->trim(skin, hat);
    };
}

void wireTraining(GameStats& stats, Training& training)
{
    stats.onTraining = [training = QPointer<Training>(&training)](int points) {
        if (training)
            training->gain(points);
    };
    // Comes after the callback is set, or the points kept so far would have no one to take them.
    stats.handOverPending();
}

void started(AppDelegate& hub)
{
    CatBrain& brain = hub.brain();
    // The call home goes out before the pause, while the brain is still running.
    if (hub.roamer())
        brain.roamComeHome();
    HubSession::stopCompanions(hub);
    brain.pause();
    // The cat leaves the notch while it plays on the screen.
    if (!brain.hidden())
        brain.setHidden(true);
}

void ended(AppDelegate& hub)
{
    CatBrain& brain = hub.brain();
    // The cat is shown again before the sleep check. If a game ends while the screens sleep, the
    // cat is therefore no longer hidden, but it stays paused and its companions stay stopped.
    if (brain.hidden())
        brain.setHidden(false);
    if (hub.screenAsleep())
        return;
    // Neither the hidden tongue nor its hold keeps the cat from coming back here.
    brain.resume();
    HubSession::startCompanions(hub);
}

} // namespace HubGames
