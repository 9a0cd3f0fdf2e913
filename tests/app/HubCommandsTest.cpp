/*
 * Gives a launched hub the orders that menus and the cat window give, and checks whether each is
 * carried out, refused or put off. HubCommands first weighs the level, a running game, where the
 * cat is and whether the tongue is out; an order that cannot be met yet may call the cat home or
 * bring the tongue out and be tried again later. The window's actions lead to the same hub and
 * apply settings that were stored beforehand. Outcomes show in the cat's current step, the bubble,
 * the photo folder, the shelf and the log. Photos and shelf items lie on disk and can outlast a
 * test, so tests clear them or count from a starting value.
 */
#include "HubFixture.h"

#include "app/HubCommands.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "expression/photo/CatPhoto.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "games/FakeGame.h"
#include "games/engine/GameController.h"
#include "platform/storage/AppPaths.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"

#include <QDir>
#include <QFile>

namespace {

// The hub's commands, as the menus, voice and the cat window call them.
class HubCommandsTest : public AppDelegateTest {
protected:
    // The photos of the suite's earlier tests are gone.
    void SetUp() override { QDir(CatPhoto::folder()).removeRecursively(); }
    // Takes training points, not a level: 420 points give level 7. The fixture's first hub is
    // replaced, so a test must fetch the brain and other parts after this call.
    void launchAtLevel(qint64 xp)
    {
        // The training reads its points when the hub is made.
        defaults->set(QStringLiteral("training.xp"), xp);
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        launch();
    }
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
    // Out of the notch onto a window top far to the right, not yet on its feet there.
    void sendOutFar()
    {
        hub->brain().roamWalk(farTop, 250, 100);
        // Steps of 0.05 s stop the clock close to the moment the cat gets out, before it lands; a
        // long step could carry it past the state wanted here.
        for (int i = 0; i < 100 && hub->brain().place() != CatPlace::out; ++i)
            time.advance(0.05);
        // A failed ASSERT leaves just this helper, and the calling test would still go on.
        ASSERT_EQ(hub->brain().place(), CatPlace::out);
        ASSERT_FALSE(hub->brain().canTrickOutside());
    }
    bool sitting() const
    {
        // True during the first step of the trick and false once it moves on, so callers look
        // right at the start or in short steps. The optional is tested before it is read, as the
        // cat may have no step at all.
        const CatBrain& brain = hub->brain();
        return brain.currentStep() && *brain.currentStep() == brain.trickSteps(Trick::sit).front();
    }
    // The tongue tucked away in the automatic mode, the cat idle behind it.
    void launchWithTongueTucked()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("auto"));
        screens.set({external});
        launch();
        // Waits up to 20 s for the tongue to tuck itself away.
        for (int i = 0; i < 200 && !hub->tongue()->collapsed(); ++i)
            time.advance(0.1);
        ASSERT_TRUE(hub->tongue()->collapsed());
    }
    QStringList photos() const
    {
        // Bare file names, so callers add the folder for a path; a folder that does not exist
        // gives an empty list.
        return QDir(CatPhoto::folder()).entryList(QDir::Files);
    }
    int shelfItems() const { return int(hub->shelf()->store().items().size()); }

    const CatGround farTop{{1500, 700}, 0, 400, 0};
};

TEST_F(HubCommandsTest, ATrickAboveTheLevelIsRefusedInAThoughtAndAtItsLevelTheCatDoesIt)
{
    launchAtLevel(420); // level 7
    CatBrain& brain = hub->brain();
    // The level is checked at once: the refusal is on show before any time passes, and the tries
    // allowed do not delay it.
    HubCommands::performTrick(*hub, Trick::dig, HubCommands::menuTries);
    EXPECT_EQ(bubbleText(), QStringLiteral("ещё не умею «Ищи клад» — с 8 уровня"));
    EXPECT_NE(brain.activity(), Activity::reaction);

    // 420 and 140 make 560 points, enough for level 8, which this trick needs.
    hub->training().gain(140); // level 8
    ASSERT_EQ(hub->training().level(), 8);
    HubCommands::performTrick(*hub, Trick::dig, HubCommands::menuTries);
    time.advance(AppDelegate::tongueOutDelay);
    EXPECT_EQ(brain.activity(), Activity::reaction) << "the cat digs at home";
}

TEST_F(HubCommandsTest, ATrickWaitsWhileTheCatIsOutOfReach)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    hub->block(Blocker::fullScreen, true);
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    hub->block(Blocker::fullScreen, false);
    // One second is less than the 1.5 s between two asks, so this shows that lifting the block
    // does not set the trick off by itself.
    time.advance(1);
    EXPECT_NE(brain.activity(), Activity::reaction);
}

TEST_F(HubCommandsTest, AnOutsideCatDoesTheTrickOnItsWindowTop)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    const CatGround windowTop{{400, 700}, 0, 300, 0};
    brain.roamWalk(windowTop, 150, 100);
    // Out, and landed on its feet.
    for (int i = 0; i < 700 && !brain.canTrickOutside(); ++i)
        time.advance(0.1);
    ASSERT_TRUE(brain.canTrickOutside());

    // No time passes between the order and the checks: a cat on its feet outside starts at once,
    // with no tongue to wait for. The unchanged ground shows that it was not called home.
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    EXPECT_EQ(brain.place(), CatPlace::out);
    EXPECT_EQ(brain.ground(), windowTop) << "done where it stands";
    ASSERT_TRUE(brain.currentStep());
    EXPECT_EQ(*brain.currentStep(), brain.trickSteps(Trick::sit).front()) << "sitting out there";
}

TEST_F(HubCommandsTest, AHoppingCatIsCalledHomeAndAskedAgainEvery1Point5SecondsAtMostThreeMoreTimes)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    sendOutFar();
    // With no tries left the order still calls the cat home, but nothing asks again once it is
    // there.
    HubCommands::performTrick(*hub, Trick::sit, 0);
    for (int i = 0; i < 300 && brain.place() != CatPlace::home; ++i)
        time.advance(0.1);
    ASSERT_EQ(brain.place(), CatPlace::home) << "called home";
    // Twice the 1.5 s between asks, so a repeat still pending would have shown itself.
    time.advance(3);
    EXPECT_FALSE(sitting()) << "no tries left: it gave up";

    // Three more tries: the last is 4.5 s after the first, and finds the cat home.
    brain.snapHome();
    sendOutFar();
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    bool sat = false;
    double satAt = 0;
    for (double t = 0; t < 8 && !sat; t += 0.05) {
        time.advance(0.05);
        sat = sitting();
        satAt = t;
    }
    ASSERT_TRUE(sat) << "asked again once home";
    // Three repeats 1.5 s apart end at 4.5 s, and the tongue may need 0.35 s more. The last 0.1 s
    // allows for the 0.05 s steps, as satAt is noted one step behind the time that has really
    // passed.
    EXPECT_LE(satAt, 4.5 + AppDelegate::tongueOutDelay + 0.1);
}

TEST_F(HubCommandsTest, AtHomeTheTuckedTongueComesOutAndTheTrickFollows0Point35SecondsLater)
{
    launchWithTongueTucked();
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    EXPECT_FALSE(hub->tongue()->collapsed()) << "the tongue comes out first";
    // Looks at 0.30 s and again at 0.35 s, so both a trick begun too early and one begun too late
    // would fail.
    time.advance(AppDelegate::tongueOutDelay - 0.05);
    EXPECT_FALSE(sitting());
    time.advance(0.05);
    EXPECT_TRUE(sitting());
}

TEST_F(HubCommandsTest, APhotoWaitsForTheTuckedTongueAndACalmCatPosesForIt)
{
    launchWithTongueTucked();
    CatBrain& brain = hub->brain();
    // The shelf may still hold items from earlier tests, so the new photo is counted from here.
    const int before = shelfItems();
    HubCommands::takePhoto(*hub);
    EXPECT_FALSE(hub->tongue()->collapsed());
    EXPECT_TRUE(photos().isEmpty()) << "taken on the retry, once the tongue is out";

    time.advance(AppDelegate::tongueOutDelay);
    ASSERT_TRUE(brain.currentStep());
    EXPECT_EQ(brain.activity(), Activity::reaction) << "the pose";
    EXPECT_TRUE(photos().isEmpty()) << "the shutter falls during the pose";
    // The shutter falls at a moment within the pose; short steps over at most 2 s find it without
    // fixing the exact time.
    for (int i = 0; i < 40 && photos().isEmpty(); ++i)
        time.advance(0.05);
    ASSERT_EQ(photos().size(), 1);
    EXPECT_EQ(shelfItems(), before + 1);
    // The newest item stands first on the shelf.
    const ShelfItem& card = hub->shelf()->store().items().first();
    EXPECT_EQ(card.name, photos().first());
    EXPECT_FALSE(card.owned) << "the photo stays where it was written";
    EXPECT_TRUE(audio.played().contains(QStringLiteral("shutter.wav")));
    EXPECT_EQ(bubbleText(), QStringLiteral("фото на полке"));
}

TEST_F(HubCommandsTest, APhotoOfABusyCatIsTakenAtOnceAndOneWithoutAFileShowsNothing)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    sendOutFar();
    HubCommands::takePhoto(*hub);
    // No time passes before this check: the photo is written within the call itself.
    EXPECT_EQ(photos().size(), 1) << "an outside cat does not pose";
    QFile::remove(CatPhoto::folder() + u'/' + photos().first());

    // A file where the folder should be: no photo can be written.
    const QString folder = CatPhoto::folder();
    // The folder has to go before a plain file can take its name; with that file in the way the
    // folder cannot be made again.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int before = shelfItems();
    audio.clearPlays();
    // Lets the bubble of the first, successful photo go, or the last check would find its text
    // still showing.
    time.advance(5);
    HubCommands::snap(*hub);
    EXPECT_EQ(shelfItems(), before);
    EXPECT_FALSE(audio.played().contains(QStringLiteral("shutter.wav")));
    EXPECT_NE(bubbleText(), QStringLiteral("фото на полке"));
    // SetUp clears a folder, not a plain file of that name, so the file has to be removed here for
    // later tests.
    QFile::remove(folder);
    brain.snapHome();
}

TEST_F(HubCommandsTest, CommandsAreRefusedWhileAGameRunsAndNotKeptForItsEnd)
{
    launchAtLevel(0);
    // The factory has to be replaced before the game is started, since starting it is what calls
    // the factory.
    hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
    hub->playGame(GameKind::snake);
    ASSERT_TRUE(hub->gameRuns());
    HubCommands::takePhoto(*hub);
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    // Longer than the 1.5 s between asks, so a repeat would have fallen within the game.
    time.advance(2);
    EXPECT_TRUE(photos().isEmpty());
    EXPECT_FALSE(sitting());
    hub->games().stop();
    // Longer than the 4.5 s that three repeats take, so an order kept for later would have come
    // through by now.
    time.advance(5);
    EXPECT_TRUE(photos().isEmpty());
    EXPECT_FALSE(sitting());
}

TEST_F(HubCommandsTest, TheCatWindowIsMadeOnceAndItsActionsDressTheCatFromTheSettings)
{
    launchAtLevel(0);
    hub->showCat(CatPage::character);
    SettingsWindow* window = hub->settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->model().page(), CatPage::character);
    const SettingsActions& actions = window->actions();
    actions.openAbout();
    EXPECT_EQ(hub->settingsWindow(), window) << "the one window, kept";
    EXPECT_EQ(window->model().page(), CatPage::about);

    CatBrain& brain = hub->brain();
    // These actions carry no value: each makes the hub read its stored setting again, so the
    // setting must be written before the action is called.
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("blue"));
    defaults->set(QStringLiteral("setting.bed"), QStringLiteral("box"));
    defaults->set(QStringLiteral("setting.yarn"), true);
    actions.skin();
    actions.bed();
    actions.yarn();
    EXPECT_EQ(brain.skin(), CatSkin::blue);
    EXPECT_EQ(brain.bed(), CatBed::box);
    EXPECT_TRUE(brain.pickedYarn());

    // Unlike the ones above, this action is handed the new value directly.
    actions.tongueMode(TongueMode::whenAsleep);
    EXPECT_EQ(hub->tongue()->mode(), TongueMode::whenAsleep);
    actions.openNote();
    EXPECT_EQ(hub->shelf()->mode(), ShelfMode::typing);
}

TEST_F(HubCommandsTest, TheSantaHatChosenInJulyWaitsFor20December)
{
    VirtualTime july(QDateTime(QDate(2026, 7, 10), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Moscow"))));
    hub = std::make_unique<AppDelegate>(servicesAt(july));
    screens.set({external});
    launch();
    hub->showCat(CatPage::wardrobe);
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("santa"));
    hub->settingsWindow()->actions().hat();
    // The date keeps the hat off the cat but leaves the choice stored, so nothing has to be chosen
    // again in December.
    EXPECT_EQ(hub->brain().hat(), CatHat::none);
    EXPECT_EQ(defaults->string(QStringLiteral("setting.hat")), QStringLiteral("santa")) << "still chosen";

    VirtualTime december(
        QDateTime(QDate(2026, 12, 20), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Moscow"))));
    // A second hub reads the same stored choice under another clock. It needs no launch: showing
    // the window gives it the actions, and the hat is put on through them.
    AppDelegate winter(servicesAt(december));
    winter.showCat(CatPage::wardrobe);
    winter.settingsWindow()->actions().hat();
    EXPECT_EQ(winter.brain().hat(), CatHat::santa);
}

TEST_F(HubCommandsTest, TheCleanupActionRemovesOnlyWhatIsOlderThanTheChosenAge)
{
    defaults->set(QStringLiteral("setting.cleanup"), QStringLiteral("never"));
    launchAtLevel(0);
    hub->showCat(CatPage::notch);
    ShelfStore& store = hub->shelf()->store();
    // The shelf as the photo tests before this one left it on disk goes first.
    store.clear();
    store.addText(QStringLiteral("час и секунда"));
    time.advance(1800);
    store.addText(QStringLiteral("полчаса"));
    // The first item is now 3601 s old and the second 1801 s, so an age limit of one hour, 3600 s,
    // takes the first and leaves the second.
    time.advance(1801);
    const SettingsActions& actions = hub->settingsWindow()->actions();
    actions.cleanup();
    EXPECT_EQ(store.items().size(), 2) << "never";
    // The same action object now acts differently, because the chosen age is read at each call.
    defaults->set(QStringLiteral("setting.cleanup"), QStringLiteral("hour"));
    actions.cleanup();
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.items().first().text, QStringLiteral("полчаса"));
}

TEST_F(HubCommandsTest, ActionsOutlivingTheHubDoNothing)
{
    launchAtLevel(0);
    hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
    hub->showCat(CatPage::home);
    // A copy, not a reference: the window and its own actions go with the hub, while these must
    // still be callable afterwards.
    const SettingsActions actions = hub->settingsWindow()->actions();
    const auto callAll = [&] {
        actions.photo();
        // The pose and its shutter, before the game pauses the cat.
        time.advance(3);
        // At level 0 this trick is refused aloud, which leaves the line in the speech log that is
        // checked below.
        actions.trick(Trick::dig);
        actions.openAbout();
        actions.play(GameKind::snake);
        time.advance(2);
    };
    // While the hub lives they leave their marks: a photo, a refusal said, a game.
    callAll();
    // Shows that the calls do have effects while the hub lives; without this, the silence
    // afterwards would prove nothing.
    ASSERT_EQ(photos().size(), 1);
    ASSERT_FALSE(log.lines(QStringLiteral("speech")).isEmpty());
    ASSERT_FALSE(log.lines(QStringLiteral("game")).isEmpty());

    hub->games().stop();
    hub.reset();
    QDir(CatPhoto::folder()).removeRecursively();
    // Cleared after the hub has gone, so that lines written during its end are not taken for
    // effects of the calls.
    log.clear();
    // The clock moves on inside these calls too, so a delayed task left behind that wrote a photo
    // or a log line would also be caught.
    callAll();
    EXPECT_TRUE(photos().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('|')).toStdString();
}

} // namespace
