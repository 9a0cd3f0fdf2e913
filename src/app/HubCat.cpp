#include "app/HubCat.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace HubCat {

std::unique_ptr<CatSpriteSheet> loadSprites()
{
    std::unique_ptr<CatSpriteSheet> sprites = CatSpriteSheet::load();
    if (!sprites)
        DebugLog::write("sprites", "лист кота не прочитан — вместо кота рисуется оранжевый квадрат");
    return sprites;
}

void dressAndRest(CatBrain& brain, const Clock& clock)
{
    brain.setSkin(CatSettings::skin());
    // The stored hat stays chosen; a seasonal one comes back in its season.
    const CatHat hat = CatSettings::hat();
    brain.setPickedHat(isAvailable(hat, clock.localNow().date()) ? hat : CatHat::none);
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

} // namespace HubCat
