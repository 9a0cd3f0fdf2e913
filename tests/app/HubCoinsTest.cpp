#include "HubFixture.h"

#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "settings/coins/Coins.h"
#include "shell/NotchPanel.h"

namespace {

// The coin ledger in the hub: made with it, started at launch.
class HubCoinsTest : public AppDelegateTest {
protected:
    void launchWithTongueOut()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        hub->launch();
    }
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
};

TEST_F(HubCoinsTest, ANewUsersFirstLaunchGivesTheBallAndTheVisitAndSaysSo)
{
    for (const char* key : {"coins.welcomed", "coins.visitDay", "coins.day"})
        defaults->remove(QString::fromLatin1(key));
    launchWithTongueOut();
    EXPECT_EQ(hub->coins().balance(), 3);
    EXPECT_TRUE(hub->coins().owns(Coins::yarnKey));
    EXPECT_EQ(hub->coins().quests().size(), 3);
    EXPECT_EQ(bubbleText(), QStringLiteral("+3 монет"));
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

} // namespace
