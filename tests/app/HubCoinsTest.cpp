#include "HubFixture.h"

#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/training/Training.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "platform/input/KeyCodes.h"
#include "settings/coins/Coins.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"
#include "tabs/notes/NotesStore.h"

namespace {

// The coin ledger in the hub: made with it, started at launch.
class HubCoinsTest : public AppDelegateTest {
protected:
    void launchWithTongueOut()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        launch();
    }
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
};

TEST_F(HubCoinsTest, ANewUsersFirstLaunchShowsTheBallAndSaysTheGiftThenTheVisitThoughTheTongueTucksAway)
{
    for (const char* key : {"coins.welcomed", "coins.visitDay", "coins.day"})
        defaults->remove(QString::fromLatin1(key));
    // An afternoon: no morning greeting. The tongue in its automatic mode.
    time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0), time.timeZone()));
    screens.set({external});
    launch();
    EXPECT_EQ(hub->coins().balance(), 3);
    EXPECT_TRUE(hub->coins().owns(Coins::yarnKey));
    EXPECT_EQ(hub->coins().quests().size(), 3);
    EXPECT_TRUE(hub->brain().ballX().has_value()) << "the gift lies in the notch in this very launch";

    time.advance(2.9);
    EXPECT_EQ(bubbleText(), QString()) << "the coin's bubble follows its sound 3 s later";
    // The tongue set out to tuck itself away just then: it turns back for the line.
    time.advance(0.6);
    EXPECT_FALSE(hub->tongue()->collapsed());
    EXPECT_EQ(bubbleText(), QStringLiteral("подарок: клубок!"));
    time.advance(Speech::shownFor + 1);
    EXPECT_EQ(bubbleText(), QStringLiteral("+3 монет")) << "the second line waits for the first to go";
    time.advance(10);
    EXPECT_EQ(log.lines(QStringLiteral("speech")),
              (QStringList{QStringLiteral("«подарок: клубок!»"), QStringLiteral("«+3 монет»")}));
}

TEST_F(HubCoinsTest, WhatIsWornButNotOwnedIsPutBackBeforeTheCatIsDressed)
{
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("crown"));
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("witch"));
    launchWithTongueOut();
    EXPECT_EQ(defaults->string(QStringLiteral("setting.hat")), QStringLiteral("none"));
    EXPECT_EQ(defaults->string(QStringLiteral("setting.skin")), QStringLiteral("witch")) << "a costume is free";
}

TEST_F(HubCoinsTest, MedalCoinsTheGamesKeptArePaidOnceTheLedgerIsWired)
{
    defaults->set(QStringLiteral("games.pendingCoins"), QStringList{QStringLiteral("15 Змейка: серебро")});
    launchWithTongueOut();
    EXPECT_EQ(hub->coins().balance(), 15);
    EXPECT_EQ(hub->coins().history().front().text, QStringLiteral("Змейка: серебро"));
    EXPECT_EQ(hub->coins().earnedToday(), 0) << "medals are outside the cap";
    EXPECT_FALSE(defaults->contains(QStringLiteral("games.pendingCoins")));
}

TEST_F(HubCoinsTest, ANoteWrittenAndThingsPutOnTheShelfCountTowardsTheirQuests)
{
    // The ledger reads its quests when the hub makes it: a hub made after they are stored.
    hub.reset();
    defaults->set(QStringLiteral("coins.quests"),
                  QByteArray(R"([{"kind":"note","progress":0,"done":false},)"
                             R"({"kind":"shelf2","progress":0,"done":false},)"
                             R"({"kind":"type2000","progress":0,"done":false}])"));
    hub = std::make_unique<AppDelegate>(servicesAt(time));
    launchWithTongueOut();
    ShelfController& shelf = *hub->shelf();
    const qint64 xp = hub->training().xp();

    shelf.store().addText(QStringLiteral("купить корм"));
    EXPECT_EQ(hub->coins().quests().at(1).progress, 1);
    EXPECT_EQ(hub->training().xp(), xp + 1);
    shelf.store().addText(QStringLiteral("позвонить ветеринару"));
    EXPECT_TRUE(hub->coins().quests().at(1).done);
    EXPECT_EQ(hub->training().xp(), xp + 1 + 1 + 8) << "the finished quest trains too";

    ASSERT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    hub->notes().update(*shelf.ui().noteID(), QStringLiteral("купить корм"));
    shelf.finishNote();
    EXPECT_TRUE(hub->coins().quests().at(0).done);
    EXPECT_EQ(hub->training().xp(), xp + 10 + 2 + 8);
    EXPECT_EQ(hub->coins().balance(), 16) << "two quests of 8";
}

} // namespace
