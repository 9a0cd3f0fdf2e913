/*
 * Runs a complete hub on prepared stored values and checks what its coin ledger pays, takes back,
 * counts and announces. A test first writes or removes coin, quest and setting keys, then launches
 * the hub, in some cases making a new one so that the keys are read, and moves the virtual clock
 * on. Results are read from the ledger, from the stored values and from the speech bubble, which
 * shows one line at a time, so the order and timing of the lines are checked as well as the sums.
 */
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
#include "tabs/calendar/CatCalendar.h"
#include "tabs/notes/NotesStore.h"

namespace {

// The coin ledger in the hub: made with it, started at launch.
class HubCoinsTest : public AppDelegateTest {
protected:
    // The mode is stored before the launch. A test puts its own keys in place before calling this,
    // because the launch is what acts on them.
    void launchWithTongueOut()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        launch();
    }
    // Empty both before there is any speech and while its panel is hidden, so an empty result says
    // nothing about lines still waiting.
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
};

TEST_F(HubCoinsTest, ANewUsersFirstLaunchShowsTheBallAndSaysTheGiftThenTheVisitThoughTheTongueTucksAway)
{
    // Without these keys the launch counts as the very first: the welcome gift and the visit of
    // the day are both due.
    for (const char* key : {"coins.welcomed", "coins.visitDay", "coins.day"})
        defaults->remove(QString::fromLatin1(key));
    // An afternoon: no morning greeting. The tongue in its automatic mode.
    time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0), time.timeZone()));
    screens.set({external});
    launch();
    // The three coins are those of the visit, and the ball comes as a possession. Both are booked
    // during the launch itself, while the bubbles announcing them follow later.
    EXPECT_EQ(hub->coins().balance(), 3);
    EXPECT_TRUE(hub->coins().owns(Coins::yarnKey));
    EXPECT_EQ(hub->coins().quests().size(), 3);
    EXPECT_TRUE(hub->brain().ballX().has_value()) << "the gift lies in the notch in this very launch";

    // The two steps, 2.9 s and then 0.6 s, look just before and just after the 3 s mark.
    time.advance(2.9);
    EXPECT_EQ(bubbleText(), QString()) << "the coin's bubble follows its sound 3 s later";
    // The tongue set out to tuck itself away just then: it turns back for the line.
    time.advance(0.6);
    EXPECT_FALSE(hub->tongue()->collapsed());
    EXPECT_EQ(bubbleText(), QStringLiteral("подарок: клубок!"));
    time.advance(Speech::shownFor + 1);
    EXPECT_EQ(bubbleText(), QStringLiteral("+3 монеты")) << "the second line waits for the first to go";
    time.advance(10);
    // The log covers the whole stretch, so it also shows that neither line was repeated and that
    // no other was spoken.
    EXPECT_EQ(log.lines(QStringLiteral("speech")),
              (QStringList{QStringLiteral("«подарок: клубок!»"), QStringLiteral("«+3 монеты»")}));
}

// The app started four minutes before a call: the offer to join stays until
// it is answered, and what the start has to say meanwhile (the welcome gift,
// the day's first visit) waits and comes after it, in its order.
TEST_F(HubCoinsTest, AMeetingOfferAtTheStartStaysUntilAnsweredAndTheCoinLinesFollowIt)
{
    time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0), time.timeZone()));
    screens.set({external});
    calendars.calendarList = {{QStringLiteral("work"), QStringLiteral("Работа"), QColor(Qt::blue), true}};
    const QString offer = QStringLiteral("через 4 мин: Стендап");
    // Every round starts from a user who was welcomed and has visited today, then takes away the
    // listed keys. Whatever is missing becomes due again, and the last round, which takes nothing,
    // leaves the offer alone.
    const struct {
        const char* name;
        QStringList stored; // coin keys taken away: a new user, or a day not visited yet
        QStringList after;
    } cases[] = {
        {"welcome gift",
         {QStringLiteral("coins.welcomed"), QStringLiteral("coins.visitDay"),
          QStringLiteral("coins.visitDays"), QStringLiteral("coins.day")},
         {QStringLiteral("подарок: клубок!"), QStringLiteral("+3 монеты")}},
        {"first visit of the day",
         {QStringLiteral("coins.visitDay"), QStringLiteral("coins.visitDays")},
         {QStringLiteral("+3 монеты")}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round's hub goes before the keys are rewritten, and the new one is made
        // once the keys and the calendar are ready.
        hub.reset();
        const QString today = time.localNow().date().toString(Qt::ISODate);
        defaults->set(QStringLiteral("coins.welcomed"), true);
        defaults->set(QStringLiteral("coins.visitDay"), today);
        defaults->set(QStringLiteral("coins.day"), today);
        for (const QString& key : c.stored)
            defaults->remove(key);
        CalendarEvent standup;
        standup.calendarId = QStringLiteral("work");
        standup.uid = QStringLiteral("standup");
        standup.title = QStringLiteral("Стендап");
        // 240 s ahead gives the "4 мин" of the offer. It is worked out again each round because
        // the clock has moved on by about half a minute.
        standup.start = time.now().addSecs(240);
        standup.end = standup.start.addSecs(900);
        standup.url = QUrl(QStringLiteral("https://meet.example.org/standup"));
        calendars.eventList = {standup};
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        log.clear();
        launch();

        // Looked at every tenth of a second: from its first showing to the
        // answer 15 s later, the bubble is the offer.
        QStringList seen;
        // Notes a text when it differs from the last one noted and skips moments without a bubble.
        // An offer that gave way to another line and came back would therefore appear twice.
        const auto look = [&] {
            const QString text = bubbleText();
            if (!text.isEmpty() && (seen.isEmpty() || seen.last() != text))
                seen << text;
        };
        // The offer has up to 2 s to appear; stopping at its first showing keeps an early
        // replacement within the watched time.
        for (int i = 0; i < 20 && bubbleText() != offer; ++i)
            time.advance(0.1);
        ASSERT_EQ(bubbleText(), offer);
        for (int i = 0; i < 150; ++i) {
            time.advance(0.1);
            look();
        }
        EXPECT_EQ(seen, QStringList{offer}) << "the offer keeps its place";
        hub->speech()->ui().onButton(1);
        for (int i = 0; i < 150; ++i) {
            // Looks before moving the clock, so that a line shown at the very moment of the answer
            // is not missed.
            look();
            time.advance(0.1);
        }
        EXPECT_EQ(seen, QStringList{offer} + c.after);
    }
}

TEST_F(HubCoinsTest, WhatIsWornButNotOwnedIsPutBackBeforeTheCatIsDressed)
{
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("crown"));
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("witch"));
    launchWithTongueOut();
    // The stored choice itself is put back, not just what the cat wears.
    EXPECT_EQ(defaults->string(QStringLiteral("setting.hat")), QStringLiteral("none"));
    EXPECT_EQ(defaults->string(QStringLiteral("setting.skin")), QStringLiteral("witch")) << "a costume is free";
}

TEST_F(HubCoinsTest, MedalCoinsTheGamesKeptArePaidOnceTheLedgerIsWired)
{
    // A kept entry is the amount, a space and the text for the history: "15 Змейка: серебро" pays
    // 15 and is listed as "Змейка: серебро".
    defaults->set(QStringLiteral("games.pendingCoins"), QStringList{QStringLiteral("15 Змейка: серебро")});
    launchWithTongueOut();
    EXPECT_EQ(hub->coins().balance(), 15);
    EXPECT_EQ(hub->coins().history().front().text, QStringLiteral("Змейка: серебро"));
    EXPECT_EQ(hub->coins().earnedToday(), 0) << "medals are outside the cap";
    // The entry goes once it is paid, otherwise the next launch would pay it again.
    EXPECT_FALSE(defaults->contains(QStringLiteral("games.pendingCoins")));
}

TEST_F(HubCoinsTest, ANoteWrittenAndThingsPutOnTheShelfCountTowardsTheirQuests)
{
    // The ledger reads its quests when the hub makes it: a hub made after they are stored.
    hub.reset();
    // The order fixes the positions used below: 0 is the note, 1 the two shelf items, and the
    // third just stays unfinished.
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
    // Each item trains by 1 and the finished quest by 8, which makes 10 so far. The note then adds
    // 2 and its quest another 8, 20 in all.
    EXPECT_EQ(hub->training().xp(), xp + 1 + 1 + 8) << "the finished quest trains too";

    // The key opens the note whose id is read next, so without it there would be no id to
    // dereference.
    ASSERT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
    hub->notes().update(*shelf.ui().noteID(), QStringLiteral("купить корм"));
    shelf.finishNote();
    EXPECT_TRUE(hub->coins().quests().at(0).done);
    EXPECT_EQ(hub->training().xp(), xp + 10 + 2 + 8);
    EXPECT_EQ(hub->coins().balance(), 16) << "two quests of 8";
}

} // namespace
