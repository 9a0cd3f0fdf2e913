/*
 * Carries out what the menus and the cat window ask of the cat, the shelf and the tongue. A
 * command first checks that its target can be reached, then acts at once, waits for the tongue, or
 * runs itself again after a delay, so that the conditions are judged anew. A photo takes two
 * stages: takePhoto prepares the cat and asks for a pose, and the brain's `onSnap`, connected by
 * wire, calls snap for the picture itself.
 */
#include "app/HubCommands.h"

#include "app/AppDelegate.h"
#include "app/HubCallback.h"
#include "app/HubCat.h"
#include "app/HubMenus.h"
#include "app/HubOnboarding.h"
#include "app/HubReactions.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "expression/photo/CatPhoto.h"
#include "expression/sound/SoundPlayer.h"
#include "platform/input/Haptics.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"

#include <QPointer>
#include <QUrl>

namespace HubCommands {

namespace {

// How long a cat called home gets before the trick is asked again.
constexpr double trickRetryDelay = 1.5;

} // namespace

// One of the three reasons is enough. Delayed repeats come through here again, so a game that
// starts during the wait stops the command.
bool outOfReach(const AppDelegate& hub)
{
    return hub.gameRuns() || hub.screenAsleep() || hub.tongueHidden();
}

// A posing cat reaches snap only through this callback, so it must be set before takePhoto can end
// in a picture for a calm cat at home.
void wire(AppDelegate& hub)
{
    hub.brain().onSnap = onHub(hub, [](AppDelegate& h) { snap(h); });
}

// `tries` counts the repeats left, not the attempts. With 3, a cat that stays out is asked at 0,
// 1.5, 3 and 4.5 seconds; the last call has 0 left and gives up without a word.
void performTrick(AppDelegate& hub, Trick trick, int tries)
{
    if (outOfReach(hub))
        return;
    // The unlock level itself is enough: a trick unlocked at level 5 is refused with a bubble at
    // level 4 and performed at level 5.
    if (hub.training().level() < unlockLevel(trick)) {
        hub.bubble(QStringLiteral("ещё не умею «%1» — с %2 уровня").arg(title(trick)).arg(unlockLevel(trick)),
                   BubbleStyle::think);
        return;
    }
    CatBrain& brain = hub.brain();
    // Asked before the cat's place is looked at, so a cat able to do the trick outside does it
    // there and isn't called home.
    if (brain.canTrickOutside()) {
        brain.roamTrick(trick);
        return;
    }
    // The cat is out but can't do the trick there. The call home is repeated with each attempt,
    // and the return keeps the trick from being sent to a cat that hasn't arrived.
    if (brain.place() == CatPlace::out) {
        if (hub.roamer())
            brain.roamComeHome();
        if (tries >= 1)
            hub.after(trickRetryDelay, [&hub, trick, tries] { performTrick(hub, trick, tries - 1); });
        return;
    }
    // The tongue may come out later than this call, so the brain is held weakly and the trick is
    // dropped if the brain has gone by then.
    QPointer<CatBrain> cat(&brain);
    hub.tongueFirst([cat, trick] {
        if (cat)
            cat->send(CatEvent::trick(trick));
    });
}

void takePhoto(AppDelegate& hub)
{
    if (outOfReach(hub))
        return;
    CatBrain& brain = hub.brain();
    TongueController* tongue = hub.tongue();
    // Only a cat at home needs the tongue. When expand() returns false for a collapsed tongue, the
    // whole command runs again after the delay, so reach, place and calm are checked afresh.
    if (brain.place() == CatPlace::home && tongue && tongue->collapsed() && !tongue->expand()) {
        hub.after(AppDelegate::tongueOutDelay, [&hub] { takePhoto(hub); });
        return;
    }
    // A cat that is outside or busy is photographed as it is, since the pose is asked only of a
    // calm cat at home.
    if (brain.isCalmAtHome())
        brain.send(CatEvent::plain(CatEventKind::pose));
    else
        snap(hub);
}

// Does not ask outOfReach itself; takePhoto does that before the pose. The panel is needed because
// the home scene takes its width from the panel's frame.
void snap(AppDelegate& hub)
{
    if (!hub.panel())
        return;
    CatBrain& brain = hub.brain();
    const CatPhoto::Scene scene = brain.place() == CatPlace::out
                                      ? CatPhoto::Scene::outside(hub.roamer() && hub.roamer()->onWindow())
                                      : CatPhoto::Scene::home(hub.panel()->frame().width);
    // The file comes first: the haptic, the shutter sound and the bubble follow only when there is
    // a path to show for them.
    const std::optional<QString> path = CatPhoto::take(brain, hub.sprites(), scene, hub.services().clock);
    if (!path)
        return;
    CatSettings::feel(hub.services().haptics, HapticPattern::generic);
    hub.sounds().play(CatSound::shutter);
    if (hub.shelf())
        hub.shelf()->store().addFile(QUrl::fromLocalFile(*path), false, true);
    hub.bubble(QStringLiteral("фото на полке"), BubbleStyle::happy);
}

void openNote(AppDelegate& hub)
{
    if (hub.shelf())
        hub.shelf()->open(ShelfMode::typing);
}

void callHome(AppDelegate& hub)
{
    if (hub.roamer())
        hub.brain().roamComeHome();
}

// The skin, neck, bed and yarn actions carry no value and read CatSettings instead, so a page has
// to store the choice before it calls them. The tongue mode, game and trick are passed as
// arguments.
SettingsActions settingsActions(AppDelegate& hub)
{
    SettingsActions actions;
    actions.tongueMode = onHub<TongueMode>(hub, [](AppDelegate& h, TongueMode mode) {
        if (h.tongue())
            h.tongue()->setMode(mode);
    });
    actions.scarf = onHub(hub, [](AppDelegate& h) { HubReactions::scarfRuleChanged(h); });
    actions.cleanup = onHub(hub, [](AppDelegate& h) {
        // Either step may yield nothing, the stored choice or the age that belongs to it, and then
        // the shelf's files are left alone.
        const std::optional<CatSettings::Cleanup> cleanup = CatSettings::cleanup();
        const std::optional<double> age = cleanup ? CatSettings::cleanupAge(*cleanup) : std::nullopt;
        if (h.shelf() && age)
            h.shelf()->store().cleanup(*age);
    });
    actions.skin = onHub(hub, [](AppDelegate& h) { h.brain().setSkin(CatSettings::skin()); });
    // The hat goes through the season check rather than straight to the brain, so a stored hat out
    // of season isn't worn.
    actions.hat = onHub(hub, [](AppDelegate& h) { HubCat::wearStoredHat(h.brain(), h.services().clock); });
    actions.neck = onHub(hub, [](AppDelegate& h) { h.brain().setNeck(CatSettings::neck()); });
    actions.bed = onHub(hub, [](AppDelegate& h) { h.brain().setPickedBed(CatSettings::bed()); });
    actions.yarn = onHub(hub, [](AppDelegate& h) { h.brain().setPickedYarn(CatSettings::yarn()); });
    actions.play = onHub<GameKind>(hub, [](AppDelegate& h, GameKind kind) { h.playGame(kind); });
    actions.photo = onHub(hub, [](AppDelegate& h) { takePhoto(h); });
    actions.name = onHub(hub, [](AppDelegate& h) {
        HubMenus::renamed(h);
        if (h.settingsWindow())
            h.settingsWindow()->updateTitle();
    });
    actions.callHome = onHub(hub, callHome);
    actions.openNote = onHub(hub, openNote);
    actions.onboarding = onHub(hub, HubOnboarding::show);
    actions.openAbout = onHub(hub, [](AppDelegate& h) { h.showCat(CatPage::about); });
    actions.trick = onHub<Trick>(hub, [](AppDelegate& h, Trick trick) { performTrick(h, trick, menuTries); });
    return actions;
}

} // namespace HubCommands
