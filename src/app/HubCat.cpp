#include "app/HubCat.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "platform/input/Haptics.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "settings/coins/Coins.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace HubCat {

namespace {

// The user has a moment to see the cat before it speaks.
constexpr double hideLineDelay = 2.5;

} // namespace

std::unique_ptr<CatSpriteSheet> loadSprites(const HubServices& services)
{
    std::unique_ptr<CatSpriteSheet> sprites = services.catSprites ? services.catSprites() : CatSpriteSheet::load();
    if (!sprites)
        DebugLog::write("sprites", "лист кота не прочитан — вместо кота рисуется оранжевый квадрат");
    return sprites;
}

void wearStoredHat(CatBrain& brain, const Clock& clock)
{
    // The stored hat stays chosen; a seasonal one comes back in its season.
    const CatHat hat = CatSettings::hat();
    brain.setPickedHat(isAvailable(hat, clock.localNow().date()) ? hat : CatHat::none);
}

void dressAndRest(CatBrain& brain, const Clock& clock)
{
    brain.setSkin(CatSettings::skin());
    wearStoredHat(brain, clock);
    brain.setNeck(CatSettings::neck());
    brain.setPickedBed(CatSettings::bed());
    brain.setPickedYarn(CatSettings::yarn());
    brain.start();
}

void wireSounds(CatBrain& brain, SoundPlayer& sounds)
{
    brain.onMood = [sounds = QPointer<SoundPlayer>(&sounds)](CatMood mood) {
        if (sounds)
            sounds->moodChanged(rawValue(mood));
    };
}

void wireHaptics(CatBrain& brain, Haptics& haptics)
{
    brain.onHaptic = [&haptics](CatHaptic kind) {
        switch (kind) {
        case CatHaptic::purr:
            return CatSettings::feel(haptics, HapticPattern::alignment);
        case CatHaptic::tap:
            return CatSettings::feel(haptics, HapticPattern::generic);
        case CatHaptic::alert:
            return CatSettings::feel(haptics, HapticPattern::levelChange);
        }
    };
}

void wireEvents(CatBrain& brain, Speech& speech, SoundPlayer& sounds)
{
    brain.onEvent = [speech = QPointer<Speech>(&speech),
                     sounds = QPointer<SoundPlayer>(&sounds)](CatEvent event) {
        if (event.kind == CatEventKind::capsLock && event.on) {
            if (speech)
                speech->say(SpeechTopic::capsLock, false);
        } else if (event.kind == CatEventKind::poke) {
            if (sounds)
                sounds->meow();
            if (speech)
                speech->say(SpeechTopic::poke, false);
        }
    };
}

void wirePlay(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    // The ledger's track teaches the cat as well as counting for the quests.
    hub.brain().onPurr = [guard] {
        if (guard)
            guard->coins().track(CoinEvent::pet);
    };
    hub.brain().onHideEnd = [guard](bool found) {
        if (!guard)
            return;
        // Counted at once: the line waits for the user to see the cat, the reward does not.
        if (found)
            guard->coins().track(CoinEvent::found);
        // By then the cat is mostly still on its way home: the line goes with it.
        guard->after(hideLineDelay, [speech = QPointer<Speech>(guard->speech()), found] {
            if (speech)
                speech->sayAtCat(found ? SpeechTopic::found : SpeechTopic::notFound);
        });
    };
}

} // namespace HubCat
