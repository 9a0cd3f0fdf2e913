/*
 * Plays out the cat's pranks on virtual clocks: shoving a window, swatting the pointer and
 * knocking a card off the shelf. Each test builds a PrankWorld, scripts the prankster's random
 * draws, starts it and moves time to 600 s, when the first prank is due. What happened is then
 * read from the world's counters, the cat's events, the fake input and audio, the log and the
 * speech bubble. Draws and pointer moves have to be in place before the time step that uses them.
 */
#include "expression/pranks/Prankster.h"

#include "cat/brain/CatBrain.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "shell/NotchPanel.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeInputIdle.h"
#include "support/FakeInputMonitor.h"
#include "support/FakeScreens.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// The notch panel: 860 to 1060 across, its bottom edge 1018 above the screen's bottom.
const Rect homeFrame{860, 1018, 200, 62};
const QString prankKey = QStringLiteral("setting.prank");

// The id is new on every call, so two cards with the same words are still two cards.
KnockedCard textCard(const QString& text, int index = 0)
{
    return {.id = QUuid::createUuid(),
            .kind = KnockedCard::Kind::text,
            .text = text,
            .fileName = {},
            .index = index};
}

KnockedCard fileCard(const QString& name, int index = 0)
{
    return {.id = QUuid::createUuid(),
            .kind = KnockedCard::Kind::file,
            .text = {},
            .fileName = name,
            .index = index};
}

// A prankster over a real cat and speech, with the shelf and the window
// shove as closures that count their calls. Speech keeps a clock of its own,
// so a test can hold an offer open while the prankster's time goes on.
struct PrankWorld {
    ScopedDefaults defaults;
    VirtualTime time;
    VirtualTime speechTime;
    // The prankster alone draws from this one. The cat, sounds and speech use the seeded one
    // below, so they cannot eat the draws a test has pushed.
    ScriptedRandom random;
    SeededRandom catRandom{7};
    FakeScreens screens;
    FakeInputIdle idle{speechTime};
    FakeInputMonitor input;
    FakeAudioOutput audio;
    LogCapture log;
    CatBrain brain{time, time, catRandom};
    // Speech and the prankster get the bare pointer, so the panel is declared before them and
    // outlives them.
    std::unique_ptr<NotchPanel> home = std::make_unique<NotchPanel>(homeFrame);
    SoundPlayer sounds{audio, time, time, catRandom};
    Speech speech{brain, home.get(), {speechTime, speechTime, catRandom, screens, idle}};
    Prankster prankster{brain, home.get(), speech, {time, time, random, input, sounds}};

    // Virtual uptime does not start at 0.
    const double start = time.uptime();
    QList<CatEvent> events;
    int shoves = 0;
    // False means the shove finds nothing to do, and the same tick may go on to the swat or the
    // shelf. Tests of those two pranks rely on this default.
    bool shoveWorks = false;
    // The shelf: cards that may be knocked off, in the order they fall.
    QList<KnockedCard> onShelf;
    // Counts the calls, also those that find the shelf empty.
    int knocks = 0;
    QList<KnockedCard> putBack;
    QList<KnockedCard> leftOff;

    PrankWorld()
    {
        // The panel's top, 1018 + 62 = 1080, meets the top of this screen. Heights grow upwards
        // here, so a point under the panel has a smaller y.
        screens.set({FakeScreens::plain(QStringLiteral("main"), {0, 0, 1920, 1080}, 0)});
        // These closures hold this, so a PrankWorld has to stay where it was built and is not to
        // be copied or moved.
        brain.onEvent = [this](CatEvent event) { events.append(event); };
        prankster.shoveWindow = [this] {
            ++shoves;
            return shoveWorks;
        };
        prankster.knockOff = [this]() -> std::optional<KnockedCard> {
            ++knocks;
            if (onShelf.isEmpty())
                return std::nullopt;
            return onShelf.takeFirst();
        };
        prankster.putBack = [this](const KnockedCard& card) { putBack.append(card); };
        prankster.leaveOff = [this](const KnockedCard& card) { leftOff.append(card); };
        defaults->set(prankKey, true);
    }

    // The first prank is due 600 s after the start.
    void startDueAt600()
    {
        // Start draws the first wait, and 0 picks the shortest one, so the draw has to be pushed
        // before the call.
        random.push(0);
        prankster.start();
    }
    void advance(double seconds)
    {
        // Speech's clock goes first, so a bubble raised during this step begins at the new speech
        // time. The other way round, advance(600.5) would raise an offer and then age it by 600.5
        // s, well past the 20 s it waits for an answer.
        speechTime.advance(seconds);
        time.advance(seconds);
    }
    // Counts attempts, not successes: a shove that fails is a try as well.
    int tries() const { return shoves; }
    QStringList pranks() const { return log.lines(QStringLiteral("prank")); }
    // A hidden panel reads as no bubble, whatever text it may still hold.
    QString bubble() const { return speech.panel().isVisible() ? speech.ui().text() : QString(); }
    QList<CatEvent> swats() const
    {
        QList<CatEvent> swats;
        for (const CatEvent& e : events)
            if (e.kind == CatEventKind::swat)
                swats.append(e);
        return swats;
    }
};

TEST(Prankster, OnlyAStoredTrueSwitchesPranksOn)
{
    struct Case {
        const char* name;
        std::optional<Defaults::Value> stored;
        bool on;
    };
    // Only the boolean true counts. The text "true", the integer 1 and the real 1.0 leave pranks
    // off, with no conversion between types.
    const Case cases[] = {
        {"absent", std::nullopt, false}, {"false", false, false}, {"text", QStringLiteral("true"), false},
        {"number", qint64(1), false},    {"real", 1.0, false},    {"true", true, true},
    };
    for (const Case& c : cases) {
        PrankWorld t;
        // The world's constructor has already stored true, so the absent case has to remove it.
        if (c.stored)
            t.defaults->set(prankKey, *c.stored);
        else
            t.defaults->remove(prankKey);
        t.startDueAt600();
        t.advance(599);
        EXPECT_EQ(t.tries(), 0) << c.name << ": not due yet";
        t.advance(1);
        EXPECT_EQ(t.tries(), c.on ? 1 : 0) << c.name << ": the first tick at the due moment";
        // An hour holds many ticks, so a switch that is off shows itself as off for good and not
        // just late.
        t.advance(3600);
        EXPECT_EQ(t.tries() > 0, c.on) << c.name;
    }
}

TEST(Prankster, TheNextPrankIsDueTenToTwentyMinutesAfterOneAndOneToTwoAfterNone)
{
    struct Case {
        bool plays;
        double draw;
        double after;
    };
    // The wait is 600 + draw × 600 after a prank and 60 + draw × 60 after none: 0.999 gives 600 +
    // 599.4 = 1199.4, or 60 + 59.94 = 119.94.
    const Case cases[] = {{true, 0, 600}, {true, 0.5, 900}, {true, 0.999, 1199.4},
                          {false, 0, 60}, {false, 0.5, 90}, {false, 0.999, 119.94}};
    for (const Case& c : cases) {
        PrankWorld t;
        t.shoveWorks = c.plays;
        t.startDueAt600();
        // Putting three pranks in order takes two draws; the third one pushed is the wait under
        // test. A change in how many draws a try takes would shift them all.
        t.random.push(0.5); // the order of the three
        t.random.push(0.5);
        t.random.push(c.draw);
        t.advance(600);
        ASSERT_EQ(t.tries(), 1);
        EXPECT_NEAR(t.prankster.due(), t.start + 600 + c.after, 1e-6) << c.plays << " " << c.draw;
        // Ticks come every 20 s: the next try is at the first tick past the due moment.
        const double nextTick = 600 + std::ceil(c.after / 20) * 20;
        // For a wait of 90 s, ceil(90 / 20) × 20 = 100, so the next try comes at 700 s: 99 s with
        // nothing, then the tick. A wait of 60 s falls on a tick itself and is tried right there.
        t.advance(nextTick - 600 - 1);
        EXPECT_EQ(t.tries(), 1) << "nothing before it is due";
        t.advance(1);
        // The cat reacts to nothing here, so it is calm again.
        EXPECT_EQ(t.tries(), 2) << c.plays << " " << c.draw;
    }
}

TEST(Prankster, NothingPlaysWhileTheHubSaysNoOrTheCatIsBusyAndTheDueMomentWaits)
{
    PrankWorld t;
    bool may = false;
    t.prankster.canRun = [&] { return may; };
    t.startDueAt600();
    // Ticks at 600, 620, 640 and 660 are all refused, and none of them may draw a new wait.
    t.advance(660);
    EXPECT_EQ(t.tries(), 0);
    EXPECT_EQ(t.prankster.due(), t.start + 600) << "a refused tick leaves it due";

    // With the hub's leave given, the sleeping cat is the one reason left for the tick at 680 to
    // do nothing.
    may = true;
    t.brain.send(CatEvent::plain(CatEventKind::sleep));
    t.advance(20);
    EXPECT_FALSE(t.brain.isCalmAtHome());
    EXPECT_EQ(t.tries(), 0) << "a sleeping cat plays no pranks";
}

// The pointer rests in the band under the notch panel: 140 points down from
// its bottom edge, 60 points out beyond each side.
TEST(Prankster, OnlyAPointerRestingJustUnderTheNotchIsSwatted)
{
    struct Case {
        const char* name;
        Point at;
        double restedFor;
        Qt::MouseButtons buttons;
        bool swatted;
    };
    // With the panel from 860 to 1060, the band runs from 800 to 1120 across and from 878 to 1018
    // in height. The rows at 1120, 878 and 1018 are on its edges and still count; 799, 1121 and
    // 1019 are one point out. A rest of 1.5 s is enough, 1 s is not.
    const Case cases[] = {
        {"100 below, 50 left of the left edge, 2 s", {810, 918}, 2, Qt::NoButton, true},
        {"140 below, 60 beyond the right edge", {1120, 878}, 2, Qt::NoButton, true},
        {"at the panel's bottom edge", {960, 1018}, 1.5, Qt::NoButton, true},
        {"150 below", {810, 868}, 2, Qt::NoButton, false},
        {"61 beside the left edge", {799, 918}, 2, Qt::NoButton, false},
        {"61 beside the right edge", {1121, 918}, 2, Qt::NoButton, false},
        {"on the panel, above its bottom edge", {960, 1019}, 2, Qt::NoButton, false},
        {"resting only 1 s", {810, 918}, 1, Qt::NoButton, false},
        {"a button held down", {810, 918}, 2, Qt::LeftButton, false},
        {"another button held down", {810, 918}, 2, Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        PrankWorld t;
        t.startDueAt600();
        // Stopping short by the rest time and moving the pointer then makes it exactly that old at
        // the tick at 600 s.
        t.advance(600 - c.restedFor);
        t.prankster.cursorMoved(c.at);
        t.input.setButtons(c.buttons);
        t.advance(c.restedFor);
        // A changed due moment proves the tick did look for a prank, so a missing swat below is
        // down to the pointer and not to the timing.
        ASSERT_NE(t.prankster.due(), t.start + 600) << c.name << ": tried";
        EXPECT_EQ(t.swats().size(), c.swatted ? 1 : 0) << c.name;
        EXPECT_EQ(t.pranks(), c.swatted ? QStringList{QStringLiteral("отбил курсор")} : QStringList())
            << c.name;
        EXPECT_EQ(t.audio.played().size(), c.swatted ? 1 : 0) << c.name;
        if (c.swatted) {
            // The event's x is measured from the panel's left edge: 810 gives 810 - 860 = -50.
            EXPECT_EQ(t.swats().first().x, c.at.x - homeFrame.x) << "the paw goes towards the pointer";
            EXPECT_TRUE(t.audio.played().first().startsWith(QStringLiteral("swat")));
        }
        // The pointer is pushed a moment after the swat, not in the same tick.
        t.advance(1);
        EXPECT_EQ(t.input.pointerMoves().size(), c.swatted ? 1 : 0) << c.name;
        // No wait was scripted here, so only its range is known: 600 to 1200 s after a swat, 60 to
        // 120 s after none.
        EXPECT_GE(t.prankster.due(), t.start + 600 + (c.swatted ? 600 : 60)) << c.name;
        EXPECT_LE(t.prankster.due(), t.start + 600 + (c.swatted ? 1200 : 120)) << c.name;
    }
}

TEST(Prankster, TheSwattedPointerJumpsSeventyAwayFromTheCatAndThirtyFiveDownThenTheCatGloats)
{
    // The cat's x is relative to the panel, so the panel's own x is added to get a place on the
    // screen. The throwaway world is built like those in the loop, and its cat stands at the same
    // spot.
    const double catX = homeFrame.x + PrankWorld().brain.x();
    struct Case {
        Point at;
        Point to;
    };
    const Case cases[] = {
        {{catX, 950}, {catX + 70, 915}}, // right at the cat counts as right of it
        {{catX + 30, 950}, {catX + 100, 915}},
        {{catX - 1, 950}, {catX - 71, 915}},
    };
    for (const Case& c : cases) {
        PrankWorld t;
        t.startDueAt600();
        t.advance(598);
        t.prankster.cursorMoved(c.at);
        t.advance(2);
        ASSERT_EQ(t.swats().size(), 1);
        // The delay is approached to within 0.01 s and then completed, which pins the moment from
        // both sides.
        t.advance(Prankster::knockPointerAfter - 0.01);
        EXPECT_TRUE(t.input.pointerMoves().isEmpty()) << "the paw lands first";
        t.advance(0.01);
        ASSERT_EQ(t.input.pointerMoves().size(), 1);
        EXPECT_EQ(t.input.pointerMoves().first(), c.to);

        // This delay runs from the pointer's jump and not from the swat.
        t.advance(Prankster::swatLineAfter - 0.01);
        EXPECT_EQ(t.bubble(), QString());
        t.advance(0.01);
        // The line is picked at random, so it is only checked to be one of the set.
        EXPECT_TRUE(Prankster::swatLines().contains(t.bubble())) << qPrintable(t.bubble());
        EXPECT_EQ(t.speech.ui().style(), BubbleStyle::normal);
    }
}

TEST(Prankster, TheSwatStillCountsWhenThePointerMovedOrTheDesktopRefusedTheMove)
{
    struct Case {
        const char* name;
        bool movedMeanwhile;
        bool refused;
    };
    const Case cases[] = {{"moved within 0.35 s", true, false}, {"refused", false, true}};
    for (const Case& c : cases) {
        PrankWorld t;
        t.startDueAt600();
        t.advance(598);
        t.prankster.cursorMoved({900, 950});
        t.input.refuseMoves(c.refused);
        t.advance(2);
        ASSERT_EQ(t.swats().size(), 1) << c.name;
        if (c.movedMeanwhile) {
            // Just before the push is due at 0.35 s. A shift of 5 points is enough to call it off.
            t.advance(0.34);
            t.prankster.cursorMoved({905, 950});
        }
        t.advance(5);
        EXPECT_TRUE(t.input.pointerMoves().isEmpty()) << c.name;
        EXPECT_EQ(t.bubble(), QString()) << c.name << ": no line";
        // A bubble could have come and gone within the 5 s, so the log is asked too.
        EXPECT_EQ(t.log.lines(QStringLiteral("speech")), QStringList()) << c.name;
        EXPECT_GE(t.prankster.due(), t.start + 1200) << c.name << ": the prank counted";
        // Only a refused move is logged; a pointer that went away by itself leaves no such line.
        EXPECT_EQ(t.pranks().contains(QStringLiteral("курсор не сдвинулся")), c.refused) << c.name;
    }
}

TEST(Prankster, ACardIsNamedByItsWordsOnOneLineOrItsFileNameCutToEighteenCharacters)
{
    struct Case {
        KnockedCard card;
        QString name;
    };
    const QString e = QStringLiteral("e\u0301"); // one character in two units
    // Line breaks become one space, "\r\n" included, and only the last extension goes, so
    // ".bashrc" stays whole. The extension is taken off before counting: "девятнадцать знаков" is
    // 12 + 1 + 6 = 19 characters, so 18 stay and the ellipsis comes on top. Characters are counted
    // as the reader sees them: the accented letter and the joined cat emoji are one each, however
    // many units they take.
    const Case cases[] = {
        {textCard(QStringLiteral("купить\nкорм")), QStringLiteral("купить корм")},
        {textCard(QStringLiteral("a\r\nb")), QStringLiteral("a b")},
        {textCard(QString()), QString()},
        {fileCard(QStringLiteral("отчёт.pdf")), QStringLiteral("отчёт")},
        {fileCard(QStringLiteral("архив.tar.gz")), QStringLiteral("архив.tar")},
        {fileCard(QStringLiteral(".bashrc")), QStringLiteral(".bashrc")},
        {fileCard(QStringLiteral("Makefile")), QStringLiteral("Makefile")},
        {textCard(QStringLiteral("ровно восемнадцать")), QStringLiteral("ровно восемнадцать")},
        {textCard(QStringLiteral("ровно девятнадцать!")), QStringLiteral("ровно девятнадцать…")},
        {fileCard(QStringLiteral("девятнадцать знаков.txt")), QStringLiteral("девятнадцать знако…")},
        {textCard(e.repeated(18)), e.repeated(18)},
        {textCard(e.repeated(19)), e.repeated(18) + QStringLiteral("…")},
        {textCard(QStringLiteral("🐈‍⬛").repeated(20)),
         QStringLiteral("🐈‍⬛").repeated(18) + QStringLiteral("…")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Prankster::cardName(c.card), c.name) << qPrintable(c.card.text + c.card.fileName);
}

TEST(Prankster, AKnockedCardIsOfferedBackAndOnlyReturnSaysFine)
{
    struct Case {
        const char* name;
        // The button's index in the offer, or nothing to let its time run out.
        std::optional<int> press;
        bool back;
        QString line;
    };
    const Case cases[] = {
        {"Верни!", 0, true, QStringLiteral("ладно, ладно…")},
        {"Пусть лежит", 1, false, QString()},
        {"no answer in 20 s", std::nullopt, true, QString()},
    };
    for (const Case& c : cases) {
        PrankWorld t;
        t.onShelf = {fileCard(QStringLiteral("кот.png"), 3)};
        t.startDueAt600();
        t.advance(600);
        ASSERT_TRUE(t.prankster.knocked()) << c.name;
        // The log has dots in place of the card's name.
        EXPECT_EQ(t.pranks(), (QStringList{QStringLiteral("сбросил с полки: •••")})) << c.name;
        ASSERT_EQ(t.swats().size(), 1);
        const double paw = t.brain.x() + (t.brain.facingRight() ? 20 : -20);
        EXPECT_EQ(t.swats().first().x, paw) << "the paw goes out in front of the cat";

        // The offer comes a set time after the knock, so the card is already off the shelf while
        // there is no bubble yet.
        t.advance(Prankster::offerAfter - 0.01);
        EXPECT_EQ(t.bubble(), QString());
        t.advance(0.01);
        EXPECT_EQ(t.bubble(), QStringLiteral("Уронил «кот»"));
        EXPECT_EQ(t.speech.ui().buttons(),
                  (QStringList{QStringLiteral("Верни!"), QStringLiteral("Пусть лежит")}));

        if (c.press)
            t.speech.ui().onButton(*c.press);
        else
            t.advance(Speech::offerWait);
        EXPECT_FALSE(t.prankster.knocked()) << c.name;
        EXPECT_EQ(t.putBack.size(), c.back ? 1 : 0) << c.name;
        EXPECT_EQ(t.leftOff.size(), c.back ? 0 : 1) << c.name;
        const KnockedCard& settled = c.back ? t.putBack.first() : t.leftOff.first();
        // The card comes back with the index it was knocked off with; putting it at that place is
        // left to the closure.
        EXPECT_EQ(settled.index, 3) << "back at its place";
        EXPECT_EQ(settled.fileName, QStringLiteral("кот.png"));
        // The offer's bubble has to fade before the answer's line can show.
        t.advance(Speech::fadeOut + 0.1);
        EXPECT_EQ(t.bubble(), c.line) << c.name;
        if (!c.line.isEmpty()) {
            EXPECT_EQ(t.speech.ui().style(), BubbleStyle::think);
        }
    }
}

TEST(Prankster, NoSecondPrankStartsWhileAKnockedCardWaitsForItsAnswer)
{
    PrankWorld t;
    t.onShelf = {textCard(QStringLiteral("первая")), textCard(QStringLiteral("вторая"))};
    t.startDueAt600();
    t.advance(600.5);
    ASSERT_TRUE(t.prankster.knocked());
    ASSERT_EQ(t.bubble(), QStringLiteral("Уронил «первая»"));
    // Shoves and knocks are added up, so either kind of attempt would change the number.
    const int triesWhenKnocked = t.tries() + t.knocks;

    // Speech's own time stands still, so the offer stays open while the
    // prankster's runs well past the next due moment.
    t.time.advance(1300);
    // The longest wait is 1200 s, so after 1300 s a prank is surely overdue and only the open
    // offer holds it back.
    EXPECT_GT(t.time.uptime(), t.prankster.due());
    EXPECT_EQ(t.tries() + t.knocks, triesWhenKnocked) << "no other prank meanwhile";

    t.speech.ui().onButton(1);
    EXPECT_FALSE(t.prankster.knocked());
    // At most 120 × 20 = 2400 s, twice the longest wait. It steps tick by tick and stops at the
    // second knock, as the waits here are not scripted.
    for (int i = 0; i < 120 && t.knocks < 2; ++i)
        t.advance(20);
    EXPECT_EQ(t.knocks, 2) << "then pranks go on";
}

// Every offer is answered, so a knocked card is never lost and pranks go on:
// when its time runs out while another bubble waits behind it, and when the
// screens go to sleep while it shows.
TEST(Prankster, AnOfferCutShortPutsTheCardBackAndPranksGoOn)
{
    struct Case {
        const char* name;
        // Ends the open offer in the row's own way; the checks after it are the same for both
        // rows.
        std::function<void(PrankWorld&)> cut;
    };
    const Case cases[] = {
        {"unanswered, another bubble waiting",
         [](PrankWorld& t) {
             // This bubble queues behind the offer, so the offer must still settle its card when
             // it gives way to the next one.
             t.speech.announce(QStringLiteral("мяу"), BubbleStyle::happy);
             EXPECT_EQ(t.bubble(), QStringLiteral("Уронил «важное»")) << "the offer keeps its place";
             t.advance(Speech::offerWait);
             EXPECT_EQ(t.bubble(), QStringLiteral("мяу"));
         }},
        {"the screens sleep",
         [](PrankWorld& t) {
             // Running, as in the app; its minute check is left out elsewhere,
             // as it puts the cat of an idle user to sleep.
             t.speech.start();
             t.speech.locked();
         }},
    };
    for (const Case& c : cases) {
        PrankWorld t;
        // The second card is there for the last check: it can only fall once the first one has
        // been settled.
        t.onShelf = {textCard(QStringLiteral("важное"), 1), textCard(QStringLiteral("ещё"))};
        t.startDueAt600();
        t.advance(600.5);
        ASSERT_EQ(t.bubble(), QStringLiteral("Уронил «важное»")) << c.name;

        c.cut(t);
        EXPECT_FALSE(t.prankster.knocked()) << c.name;
        ASSERT_EQ(t.putBack.size(), 1) << c.name;
        EXPECT_EQ(t.putBack.first().text, QStringLiteral("важное"));
        EXPECT_EQ(t.putBack.first().index, 1);
        EXPECT_TRUE(t.leftOff.isEmpty());

        // Lets speech go on after the screens' sleep, so that the next offer can be made; the
        // other row was never locked.
        t.speech.unlocked();
        for (int i = 0; i < 120 && t.knocks < 2; ++i)
            t.advance(20);
        EXPECT_EQ(t.knocks, 2) << c.name << ": later pranks still come";
    }
}

} // namespace
