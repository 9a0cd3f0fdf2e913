#include "expression/speech/Speech.h"

#include "cat/brain/CatBrain.h"
#include "expression/speech/SpeechUI.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/FakeInputIdle.h"
#include "support/FakeScreens.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Rect homeFrame{860, 1018, 200, 62};
// Settles a fade in or out.
constexpr double fadeDone = 0.35;

QString quoted(const QString& text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

struct SpeechTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    ScriptedRandom random;
    SeededRandom catRandom{7};
    FakeScreens screens;
    FakeInputIdle idle{time};
    LogCapture log;
    CatBrain brain{time, time, catRandom};
    std::unique_ptr<NotchPanel> home = std::make_unique<NotchPanel>(homeFrame);
    std::unique_ptr<Speech> speech;
    QList<CatEventKind> events;

    explicit SpeechTest(const QDateTime& start = VirtualTime::defaultStart())
        : time(start)
    {
        screens.set({FakeScreens::plain(QStringLiteral("main"), {0, 0, 1920, 1080}, 0)});
        brain.onEvent = [this](CatEvent event) { events.append(event.kind); };
        speech = makeSpeech();
    }

    std::unique_ptr<Speech> makeSpeech()
    {
        return std::make_unique<Speech>(brain, home.get(),
                                        Speech::Services{time, time, random, screens, idle});
    }

    bool shown() const { return speech->panel().isVisible(); }
    QString text() const { return speech->ui().text(); }
    QStringList said() const { return log.lines(QStringLiteral("speech")); }
    void setFlag(const char* key, bool on) { defaults->set(QString::fromLatin1(key), on); }
    // The index `say` picks among a topic's candidates.
    void pick(int index, int count) { random.pushInteger(index, 0, count - 1); }

    // One action of a scene, at its moment.
    struct Step {
        double at;
        std::function<void(SpeechTest&)> act;
    };
    // A text seen on screen and for how long, faded in and not yet fading out.
    struct Seen {
        QString text;
        double seconds;
    };
    // Plays the steps while looking at the bubble every 50 ms for `seconds`:
    // each text in turn, a bubble shown too briefly to fade in not counted.
    QList<Seen> watch(const QList<Step>& steps, double seconds)
    {
        std::vector<TimerHandle> pending;
        for (const Step& step : steps)
            pending.push_back(time.after(step.at, [this, act = step.act] { act(*this); }));
        QList<Seen> seen;
        constexpr double look = 0.05;
        bool away = true;
        for (double t = 0; t < seconds; t += look) {
            time.advance(look);
            const bool on = shown() && speech->panel().windowOpacity() == 1;
            if (on && (away || seen.last().text != text()))
                seen.append({text(), 0});
            if (on)
                seen.last().seconds += look;
            away = !on;
        }
        return seen;
    }
    static QStringList texts(const QList<Seen>& seen)
    {
        QStringList list;
        for (const Seen& s : seen)
            list << s.text;
        return list;
    }
};

// Starts at a chosen moment of the day.
struct AfternoonTest : SpeechTest {
    AfternoonTest()
        : SpeechTest(QDateTime(QDate(2026, 3, 2), QTime(14, 0), QTimeZone("Europe/Moscow")))
    {
    }
};

TEST_F(SpeechTest, PlainBubblesKeepFourSecondsApartButAnAnnouncementSkipsTheGap)
{
    pick(0, 3);
    speech->say(SpeechTopic::found, true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), QStringLiteral("нашёл всё-таки"));

    time.advance(2);
    speech->say(SpeechTopic::notFound, true);
    EXPECT_EQ(said().size(), 1) << "2 s after the previous bubble";

    time.advance(1);
    speech->announce(QStringLiteral("монетка!"), BubbleStyle::happy);
    EXPECT_EQ(text(), QStringLiteral("монетка!"));
    EXPECT_EQ(speech->lastSaid(), time.uptime());

    time.advance(3.9);
    speech->say(SpeechTopic::notFound, true);
    EXPECT_EQ(said().size(), 2) << "the gap counts from the announcement";
    time.advance(0.1);
    pick(2, 3);
    speech->say(SpeechTopic::notFound, true);
    EXPECT_EQ(said(),
              (QStringList{quoted(QStringLiteral("нашёл всё-таки")), quoted(QStringLiteral("монетка!")),
                           quoted(QStringLiteral("плохо ищешь"))}));
}

TEST_F(SpeechTest, TheSpeechSwitchSilencesLinesAndAnnouncementsButNotOffers)
{
    setFlag("setting.speech", false);
    speech->say(SpeechTopic::camera, true);
    speech->announce(QStringLiteral("привет"), BubbleStyle::normal);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(said().isEmpty());

    std::optional<int> answer = -1;
    speech->offer(QStringLiteral("Удалить?"), {QStringLiteral("Да")},
                  [&](std::optional<int> a) { answer = a; });
    EXPECT_TRUE(shown());
    EXPECT_EQ(said(), QStringList{QStringLiteral("предложение «Удалить?»")});
    EXPECT_EQ(answer, -1) << "still waiting";
}

TEST_F(SpeechTest, EachStyleHasItsSizeAndTimeOnScreen)
{
    const double catX = homeFrame.minX() + brain.x();
    for (BubbleStyle style : allCases<BubbleStyle>()) {
        const QString line = QStringLiteral("у каждого свой стиль");
        speech->announce(line, style);
        const Rect frame = speech->panel().frame();
        const double height = look(style).panelHeight;
        const double width = std::clamp(textWidth(line, style) + look(style).widthAllowance, 70.0, 340.0);
        EXPECT_EQ(frame.height, height) << caseName(style);
        EXPECT_DOUBLE_EQ(frame.width, width) << caseName(style);
        EXPECT_EQ(frame.y, homeFrame.minY() - height + 2) << "hangs from 2 points above the panel's bottom";
        EXPECT_EQ(frame.x, std::round(catX - width / 2)) << caseName(style);
        EXPECT_DOUBLE_EQ(speech->ui().tailX(), width / 2) << "the tail points at the cat";
        EXPECT_EQ(speech->ui().style(), style);
        EXPECT_TRUE(speech->panel().ignoresMouseEvents());
        EXPECT_EQ(speech->panel().level(), WindowLevel::floating);

        EXPECT_EQ(speech->panel().windowOpacity(), 0) << "fades in";
        time.advance(0.2);
        EXPECT_EQ(speech->panel().windowOpacity(), 1);

        const double stays = style == BubbleStyle::shout ? 4.5 : 3.0;
        time.advance(stays - 0.2 - 0.01);
        EXPECT_EQ(speech->panel().windowOpacity(), 1) << caseName(style);
        time.advance(0.01 + Speech::fadeOut / 2);
        EXPECT_TRUE(shown()) << "fading out";
        EXPECT_LT(speech->panel().windowOpacity(), 1);
        time.advance(fadeDone);
        EXPECT_FALSE(shown()) << caseName(style);
    }
}

TEST_F(SpeechTest, WidthsFollowTheTextWithinTheirLimits)
{
    const QString wide = QString(200, QChar(u'ж'));
    for (BubbleStyle style : allCases<BubbleStyle>()) {
        EXPECT_EQ(Speech::plainWidth({}, style), 70) << caseName(style);
        EXPECT_EQ(Speech::plainWidth(wide, style), 340) << caseName(style);
    }
    EXPECT_EQ(Speech::offerWidth({}), 200);
    EXPECT_EQ(Speech::offerWidth(wide), 340);
    const QString line = QStringLiteral("заряди меня, пожалуйста");
    EXPECT_DOUBLE_EQ(Speech::offerWidth(line), std::max(200.0, textWidth(line, BubbleStyle::normal) + 32));
}

TEST_F(SpeechTest, ABubbleStaysOnItsScreenWhileItsTailFindsTheCat)
{
    const Rect screen{0, 0, 1920, 1080};
    struct Row {
        double catX;
        double width;
        std::optional<Rect> screen;
        double x;
    };
    const Row rows[] = {
        {960, 100, screen, 910},
        {10, 100, screen, 4},
        {1910, 100, screen, 1816},
        {-500, 100, std::nullopt, -550},
        // A screen narrower than the bubble: the right edge wins.
        {50, 100, Rect{0, 0, 60, 100}, -44},
        {50, 100, Rect{1920, 0, 1280, 1024}, 1924},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Speech::bubbleX(row.catX, row.width, row.screen), row.x) << row.catX;

    // A notch panel at the screen's left edge: the bubble is pushed in, its tail still at the cat.
    home->setFrame({6, 1018, 200, 62});
    speech->announce(QStringLiteral("тут"), BubbleStyle::normal);
    EXPECT_EQ(speech->panel().frame().x, 4);
    EXPECT_EQ(speech->ui().tailX(), 2);
}

TEST_F(SpeechTest, AnUnforcedPokeSpeaksHalfOfTheTimesOtherTopicsAlways)
{
    random.push(0.5);
    speech->say(SpeechTopic::poke, false);
    EXPECT_FALSE(shown());

    random.push(0.49);
    pick(1, 8);
    speech->say(SpeechTopic::poke, false);
    EXPECT_EQ(text(), QStringLiteral("чего?"));

    // A draw that silences a poke does not silence caps lock.
    time.advance(4);
    random.push(0.99);
    speech->say(SpeechTopic::capsLock, false);
    EXPECT_TRUE(candidates(SpeechTopic::capsLock, {}).contains(text())) << text().toStdString();
    EXPECT_EQ(speech->ui().style(), BubbleStyle::shout);
}

TEST_F(SpeechTest, LinesTakeTheCatsNameAndADragonGrowls)
{
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    pick(8, 9);
    speech->say(SpeechTopic::poke, true);
    EXPECT_EQ(text(), QStringLiteral("Барсик занят"));

    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("dragonRuby"));
    struct Row {
        SpeechTopic topic;
        int index;
        int count;
        QString shown;
    };
    const Row rows[] = {
        {SpeechTopic::poke, 2, 9, QStringLiteral("грр?")},
        {SpeechTopic::poke, 0, 9, QStringLiteral("ррр")},
        {SpeechTopic::timerDone, 3, 4, QStringLiteral("ррр! время")},
        {SpeechTopic::charging, 2, 3, QStringLiteral("грр, тепло")},
        {SpeechTopic::charging, 0, 3, QStringLiteral("о, еда!")},
    };
    for (const Row& row : rows) {
        time.advance(4);
        pick(row.index, row.count);
        speech->say(row.topic, true);
        EXPECT_EQ(text(), row.shown);
    }
}

TEST_F(SpeechTest, NoBubbleWhileSpeakingIsNotAllowed)
{
    speech->canSpeak = [] { return false; };
    speech->say(SpeechTopic::camera, true);
    speech->announce(QStringLiteral("привет"), BubbleStyle::normal);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(said().isEmpty());
}

TEST_F(SpeechTest, ATongueStillComingOutDelaysTheBubbleWhichStillKeepsTheGap)
{
    int reveals = 0;
    speech->reveal = [&] { return ++reveals >= 3; };
    speech->say(SpeechTopic::camera, true);
    time.advance(0.69);
    EXPECT_FALSE(shown());
    time.advance(0.01);
    EXPECT_TRUE(shown()) << "the third try, 0.7 s later";
    EXPECT_EQ(reveals, 3);

    // A line waiting for the tongue loses to a bubble that shows meanwhile.
    time.advance(5);
    reveals = 0;
    speech->say(SpeechTopic::camera, true);
    time.advance(0.1);
    speech->reveal = [] { return true; };
    speech->announce(QStringLiteral("я первый"), BubbleStyle::normal);
    time.advance(1);
    EXPECT_EQ(text(), QStringLiteral("я первый"));
    EXPECT_EQ(said().size(), 2);
}

TEST_F(SpeechTest, WithoutTheNotchPanelHomeBubblesAreDroppedAndOffersAnsweredAtOnce)
{
    home.reset();
    speech->say(SpeechTopic::camera, true);
    speech->announce(QStringLiteral("привет"), BubbleStyle::normal);
    EXPECT_FALSE(shown());
    std::optional<int> answer = 5;
    speech->offer(QStringLiteral("Удалить?"), {QStringLiteral("Да")},
                  [&](std::optional<int> a) { answer = a; });
    EXPECT_EQ(answer, std::nullopt);
}

struct Answers {
    QList<std::optional<int>> got;
    std::function<void(std::optional<int>)> callback()
    {
        return [this](std::optional<int> a) { got.append(a); };
    }
};

TEST_F(SpeechTest, APressedButtonAnswersOnceAndLetsTheNextBubbleFollowAtOnce)
{
    Answers answers;
    speech->offer(QStringLiteral("Удалить установщик?"),
                  {QStringLiteral("Удалить"), QStringLiteral("Оставить")}, answers.callback());
    EXPECT_EQ(speech->ui().buttons(), (QStringList{QStringLiteral("Удалить"), QStringLiteral("Оставить")}));
    EXPECT_EQ(speech->ui().style(), BubbleStyle::normal);
    EXPECT_FALSE(speech->panel().ignoresMouseEvents()) << "the buttons take clicks";
    const Rect frame = speech->panel().frame();
    EXPECT_EQ(frame.height, 72);
    EXPECT_EQ(frame.y, homeFrame.minY() - 72 + 2);
    EXPECT_EQ(frame.width, Speech::offerWidth(QStringLiteral("Удалить установщик?")));

    time.advance(1);
    ASSERT_TRUE(speech->ui().onButton);
    speech->ui().onButton(1);
    speech->ui().onButton(0); // a second click before the fade ends
    EXPECT_EQ(answers.got, (QList<std::optional<int>>{1}));
    EXPECT_EQ(speech->lastSaid(), -100);
    time.advance(fadeDone);
    EXPECT_FALSE(shown());

    pick(0, 4);
    speech->say(SpeechTopic::camera, true);
    EXPECT_EQ(text(), QStringLiteral("я не смотрю")) << "no gap after an answer";
    EXPECT_TRUE(speech->panel().ignoresMouseEvents());
    EXPECT_TRUE(speech->ui().buttons().isEmpty());
    time.advance(30);
    EXPECT_EQ(answers.got.size(), 1) << "the timeout does nothing after a press";
}

TEST_F(SpeechTest, AnUnansweredOfferAnswersNoneAfterTwentySeconds)
{
    Answers answers;
    speech->offer(QStringLiteral("Встреча через 5 минут"), {QStringLiteral("Ок")}, answers.callback());
    const double shownAt = time.uptime();
    time.advance(19.9);
    EXPECT_TRUE(answers.got.isEmpty());
    EXPECT_TRUE(shown());
    time.advance(0.1);
    EXPECT_EQ(answers.got, (QList<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(speech->lastSaid(), shownAt) << "a timeout leaves the gap as it was";
    time.advance(fadeDone);
    EXPECT_FALSE(shown());
}

TEST_F(SpeechTest, AnOfferThatCannotShowAnswersNoneAtOnceAndWaitsForTheTongue)
{
    Answers answers;
    speech->canSpeak = [] { return false; };
    speech->offer(QStringLiteral("Удалить?"), {QStringLiteral("Да")}, answers.callback());
    EXPECT_EQ(answers.got, (QList<std::optional<int>>{std::nullopt}));

    speech->canSpeak = [] { return true; };
    bool out = false;
    speech->reveal = [&] { return out; };
    speech->offer(QStringLiteral("Удалить?"), {QStringLiteral("Да")}, answers.callback());
    time.advance(0.35);
    EXPECT_FALSE(shown());
    out = true;
    time.advance(0.35);
    EXPECT_TRUE(shown());
    EXPECT_EQ(answers.got.size(), 1);

    // The screens fall asleep while the tongue comes out: nothing shows on
    // them, and the asker hears none at once, not 20 s later.
    speech = makeSpeech();
    answers.got.clear();
    out = false;
    speech->reveal = [&] { return out; };
    speech->offer(QStringLiteral("Удалить?"), {QStringLiteral("Да")}, answers.callback());
    speech->locked();
    out = true;
    time.advance(Speech::revealRetry);
    EXPECT_FALSE(shown());
    EXPECT_EQ(answers.got, (QList<std::optional<int>>{std::nullopt}));
}

// An open offer keeps the bubble until it is answered or its time runs out:
// what is asked for meanwhile waits and comes after it; a stop answers it
// none, once.
TEST_F(AfternoonTest, AnOpenOfferStaysUntilAnsweredWhileOtherBubblesWaitTheirTurn)
{
    struct Case {
        const char* name;
        std::function<void(SpeechTest&)> meanwhile;
        // How the offer ends: its first button, else its time running out.
        bool pressed;
        QString shownAfter; // empty: nothing shows
    };
    const Case cases[] = {
        {"announce", [](SpeechTest& t) { t.speech->announce(QStringLiteral("хе"), BubbleStyle::normal); },
         true, QStringLiteral("хе")},
        {"say after the gap",
         [](SpeechTest& t) {
             t.time.advance(4);
             t.pick(0, 4);
             t.speech->say(SpeechTopic::camera, true);
         },
         false, QStringLiteral("я не смотрю")},
        {"another offer",
         [](SpeechTest& t) {
             t.speech->offer(QStringLiteral("второе"), {QStringLiteral("Ок")}, [](auto) {});
         },
         true, QStringLiteral("второе")},
        {"stop", [](SpeechTest& t) { t.speech->stop(); }, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speech = makeSpeech();
        speech->start();
        Answers answers;
        speech->offer(QStringLiteral("Уронил «фото»"),
                      {QStringLiteral("Верни!"), QStringLiteral("Пусть лежит")}, answers.callback());
        c.meanwhile(*this);
        if (c.shownAfter.isEmpty()) {
            EXPECT_EQ(answers.got, (QList<std::optional<int>>{std::nullopt}));
            EXPECT_FALSE(shown());
            time.advance(25);
            EXPECT_EQ(answers.got.size(), 1) << "the old timeout stays silent";
            continue;
        }
        time.advance(c.pressed ? 10 : Speech::offerWait - 4.1);
        EXPECT_TRUE(answers.got.isEmpty());
        EXPECT_EQ(text(), QStringLiteral("Уронил «фото»")) << "the offer keeps its place";
        EXPECT_FALSE(speech->panel().ignoresMouseEvents());
        if (c.pressed)
            speech->ui().onButton(0);
        else
            time.advance(0.1);
        EXPECT_EQ(answers.got, (QList<std::optional<int>>{c.pressed ? std::optional<int>(0) : std::nullopt}));
        EXPECT_TRUE(shown());
        EXPECT_EQ(text(), c.shownAfter) << "what waited comes at once";
        time.advance(25);
        EXPECT_EQ(answers.got.size(), 1);
        time.advance(10);
    }
}

// Bubbles waiting behind an offer come in the order they were asked for, each
// for its own time, and a line that cannot show when its turn comes gives
// its place to the next. Past the waiting limit no more are kept; an offer
// not kept, or still waiting at a stop, is answered none.
TEST_F(AfternoonTest, BubblesWaitingBehindAnOfferFollowInTurnEachForItsTime)
{
    Answers first;
    Answers second;
    speech->start();
    speech->offer(QStringLiteral("первое"), {QStringLiteral("Ок")}, first.callback());
    speech->announce(QStringLiteral("раз"), BubbleStyle::shout);
    pick(0, 3);
    speech->sayAtCat(SpeechTopic::found);
    speech->offer(QStringLiteral("второе"), {QStringLiteral("Ок")}, second.callback());
    speech->announce(QStringLiteral("три"), BubbleStyle::happy);
    ASSERT_EQ(said(), QStringList{QStringLiteral("предложение «первое»")});

    speech->ui().onButton(0);
    EXPECT_EQ(text(), QStringLiteral("раз"));
    time.advance(Speech::shoutShownFor - 0.1);
    EXPECT_EQ(text(), QStringLiteral("раз"));
    // The found line's turn: the cat can no longer speak then, so it is dropped.
    bool canSpeak = false;
    speech->canSpeak = [&] { return canSpeak; };
    time.advance(0.1);
    EXPECT_EQ(second.got, (QList<std::optional<int>>{std::nullopt})) << "the offer could not show either";
    EXPECT_EQ(text(), QStringLiteral("раз")) << "fading; «три» could not show";
    canSpeak = true;
    time.advance(fadeDone);
    EXPECT_FALSE(shown());
    EXPECT_EQ(said(), (QStringList{QStringLiteral("предложение «первое»"), quoted(QStringLiteral("раз"))}));

    // In turn when the cat can speak.
    log.clear();
    speech->offer(QStringLiteral("первое"), {QStringLiteral("Ок")}, first.callback());
    speech->announce(QStringLiteral("раз"), BubbleStyle::normal);
    speech->offer(QStringLiteral("второе"), {QStringLiteral("Ок")}, second.callback());
    speech->announce(QStringLiteral("три"), BubbleStyle::happy);
    time.advance(Speech::offerWait);
    EXPECT_EQ(text(), QStringLiteral("раз"));
    time.advance(Speech::shownFor);
    EXPECT_EQ(text(), QStringLiteral("второе"));
    EXPECT_EQ(speech->ui().buttons(), QStringList{QStringLiteral("Ок")});
    time.advance(5);
    speech->ui().onButton(0);
    EXPECT_EQ(second.got, (QList<std::optional<int>>{std::nullopt, 0}));
    EXPECT_EQ(text(), QStringLiteral("три"));
    EXPECT_EQ(speech->ui().style(), BubbleStyle::happy);
    time.advance(Speech::shownFor + fadeDone);
    EXPECT_FALSE(shown());
    EXPECT_EQ(said(), (QStringList{QStringLiteral("предложение «первое»"), quoted(QStringLiteral("раз")),
                                   QStringLiteral("предложение «второе»"), quoted(QStringLiteral("три"))}));

    // No more than the limit wait; a stop answers those that do.
    Answers kept;
    Answers notKept;
    speech->offer(QStringLiteral("первое"), {QStringLiteral("Ок")}, first.callback());
    for (int i = 0; i < Speech::waitingLimit - 1; ++i)
        speech->announce(QString::number(i), BubbleStyle::normal);
    speech->offer(QStringLiteral("ждёт"), {QStringLiteral("Ок")}, kept.callback());
    speech->offer(QStringLiteral("лишнее"), {QStringLiteral("Ок")}, notKept.callback());
    EXPECT_EQ(notKept.got, (QList<std::optional<int>>{std::nullopt}));
    EXPECT_TRUE(kept.got.isEmpty());
    speech->stop();
    EXPECT_EQ(kept.got, (QList<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(first.got.last(), std::nullopt);
    time.advance(60);
    EXPECT_FALSE(shown()) << "nothing waits past a stop";
}

// A bubble held while the caller waits for an answer: at once in place of
// the one on screen, kept until released or its limit, and the bubbles asked
// meanwhile wait behind it.
TEST_F(SpeechTest, AHeldBubbleStaysUntilReleasedAndMayTurnIntoALine)
{
    const Speech::Line failed{QStringLiteral("не вышло"), BubbleStyle::think};
    struct Case {
        const char* name;
        double releasedAfter; // past the limit of 5: never released in time
        std::optional<Speech::Line> then;
        QStringList shown; // what shows after the held bubble, in turn
    };
    const Case cases[] = {
        {"released", 2, std::nullopt, {QStringLiteral("ждал")}},
        {"released with a line", 2, failed, {QStringLiteral("не вышло"), QStringLiteral("ждал")}},
        {"past its limit", 9, failed, {QStringLiteral("ждал"), QStringLiteral("не вышло")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speech = makeSpeech();
        log.clear();
        Answers answers;
        Speech::Release release;
        // As the hub answers «Подключиться»: the held bubble takes the offer's place.
        speech->offer(QStringLiteral("Встреча"), {QStringLiteral("Подключиться")},
                      [&](std::optional<int> choice) {
                          answers.got.append(choice);
                          release = speech->hold(QStringLiteral("открываю…"), 5);
                      });
        const std::function<void(int)> press = speech->ui().onButton;
        press(0);
        EXPECT_EQ(text(), QStringLiteral("открываю…"));
        EXPECT_TRUE(speech->ui().buttons().isEmpty());
        EXPECT_TRUE(speech->panel().ignoresMouseEvents());
        speech->announce(QStringLiteral("ждал"), BubbleStyle::normal);
        EXPECT_EQ(text(), QStringLiteral("открываю…")) << "the announcement waits";

        QStringList seen;
        const auto look = [&] {
            if (shown() && (seen.isEmpty() || seen.last() != text()))
                seen << text();
        };
        for (double t = 0; t < c.releasedAfter; t += 0.5) {
            time.advance(0.5);
            look();
        }
        release(c.then);
        release(c.then); // a second release does nothing
        for (int i = 0; i < 40; ++i) {
            look();
            time.advance(0.5);
        }
        QStringList expected{QStringLiteral("открываю…")};
        expected << c.shown;
        EXPECT_EQ(seen, expected);
        if (c.then) {
            EXPECT_EQ(said().filter(c.then->text).size(), 1);
        }
        EXPECT_EQ(answers.got, (QList<std::optional<int>>{0}));
    }

    // Where the cat may not speak nothing is held, and the line comes as any bubble once it may.
    speech = makeSpeech();
    bool canSpeak = false;
    speech->canSpeak = [&] { return canSpeak; };
    const Speech::Release release = speech->hold(QStringLiteral("открываю…"), 5);
    EXPECT_FALSE(shown());
    canSpeak = true;
    release(failed);
    EXPECT_EQ(text(), failed.text);
    EXPECT_EQ(speech->ui().style(), BubbleStyle::think);
}

// An offer takes the screen at once, from whatever plain bubble shows: that
// bubble comes back after the offer for its whole time, ahead of what waited.
// What must be seen keeps the screen from other plain bubbles for its time.
TEST_F(SpeechTest, AnOfferTakesTheScreenAndGivesBackThePlainBubbleItTook)
{
    const QString offerText = QStringLiteral("через 10 мин: Планёрка");
    const auto warn = [&](SpeechTest& t) {
        t.speech->offer(offerText, {QStringLiteral("Подключиться"), QStringLiteral("Ок")}, [](auto) {});
    };
    const auto tell = [](const char* text) {
        return [text](SpeechTest& t) { t.speech->tell(QString::fromUtf8(text), BubbleStyle::happy); };
    };
    const auto press = [](SpeechTest& t) { t.speech->ui().onButton(1); };
    const QString tea = QStringLiteral("дзынь! Чай");
    const QString pasta = QStringLiteral("дзынь! Паста");
    const QString online = QStringLiteral("снова онлайн");
    const struct {
        const char* name;
        QList<Step> steps;
        QStringList seen;
    } cases[] = {
        {"a timer and a warning in the same second",
         {{0, tell("дзынь! Чай")}, {0.01, warn}, {6, press}},
         {offerText, tea}},
        {"a warning first", {{0, warn}, {0.01, tell("дзынь! Чай")}, {6, press}}, {offerText, tea}},
        {"two timers a second apart and a warning",
         {{0, tell("дзынь! Чай")}, {0.01, warn}, {1, tell("дзынь! Паста")}},
         {offerText, tea, pasta}},
        {"a line of the moment, half shown",
         {{0, [&](SpeechTest& t) { t.speech->announce(online, BubbleStyle::happy); }},
          {1.5, warn},
          {6, press}},
         {online, offerText, online}},
        {"a line past its time, fading out",
         {{0, [&](SpeechTest& t) { t.speech->announce(online, BubbleStyle::happy); }},
          {Speech::shownFor + 0.1, warn},
          {6, press}},
         {online, offerText}},
        {"a line of the moment behind a timer",
         {{0, tell("дзынь! Чай")},
          {1, [&](SpeechTest& t) { t.speech->announce(online, BubbleStyle::happy); }}},
         {tea, online}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        speech = makeSpeech();
        const QList<Seen> seen = watch(c.steps, 40);
        EXPECT_EQ(texts(seen), c.seen);
        // After the first, each plain bubble is seen for its whole time.
        for (const Seen& s : seen.mid(1)) {
            if (s.text != offerText) {
                EXPECT_NEAR(s.seconds, Speech::shownFor - Speech::fadeIn, 0.11) << s.text.toStdString();
            }
        }
        time.advance(60);
    }
}

// What the user must see waits while the cat cannot speak and comes as soon
// as it can: at once where the hub says so (the shelf panel closing), within
// a look otherwise; a tucked tongue is brought out for it. Lines of the
// moment are dropped, as before.
TEST_F(SpeechTest, WhatMustBeSeenWaitsForTheCatToSpeakAndComesAsItCan)
{
    const QString tea = QStringLiteral("дзынь! Чай");
    const struct {
        const char* name;
        bool hubSays; // the hub tells speech the gate has opened
        double within;
    } cases[] = {
        {"the shelf panel, closed", true, 0},
        {"a video in front, ended", false, Speech::lookAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        speech = makeSpeech();
        log.clear();
        bool hushed = true;
        speech->hushed = [&] { return hushed; };
        speech->canSpeak = [&] { return !hushed; };
        speech->tell(tea, BubbleStyle::happy);
        speech->announce(QStringLiteral("снова онлайн"), BubbleStyle::happy);
        time.advance(5);
        EXPECT_FALSE(shown());
        hushed = false;
        if (c.hubSays)
            speech->gateOpened();
        const double opened = time.uptime();
        while (!shown() && time.uptime() - opened < 10)
            time.advance(0.05);
        EXPECT_EQ(text(), tea);
        EXPECT_LE(time.uptime() - opened, c.within + 1e-9);
        EXPECT_EQ(said(), QStringList{quoted(tea)}) << "the line of the moment is not kept";
        time.advance(60);
    }

    // A tucked tongue is brought out for it; a line of the moment does not bring it.
    speech = makeSpeech();
    log.clear();
    bool tongueOut = false;
    speech->canSpeak = [&] { return tongueOut; };
    speech->reveal = [&] { return std::exchange(tongueOut, true); };
    speech->announce(QStringLiteral("снова онлайн"), BubbleStyle::happy);
    EXPECT_FALSE(tongueOut);
    speech->tell(tea, BubbleStyle::happy);
    EXPECT_TRUE(tongueOut);
    time.advance(Speech::revealRetry);
    EXPECT_EQ(said(), QStringList{quoted(tea)});

    // Nothing shows while the screens sleep; what had to be seen, on screen
    // or waiting, comes on waking.
    speech = makeSpeech();
    log.clear();
    speech->start();
    speech->tell(tea, BubbleStyle::happy);
    time.advance(1);
    speech->locked();
    speech->tell(QStringLiteral("не могу сохранить: диск заполнен"), BubbleStyle::think);
    time.advance(600);
    EXPECT_FALSE(shown());
    speech->unlocked();
    EXPECT_EQ(text(), tea);
    time.advance(Speech::shownFor + Speech::fadeOut);
    EXPECT_EQ(text(), QStringLiteral("не могу сохранить: диск заполнен"));

    // Past the waiting limit a line is not kept, and the log says so.
    speech = makeSpeech();
    log.clear();
    speech->canSpeak = [] { return false; };
    for (int i = 0; i <= Speech::waitingLimit; ++i)
        speech->tell(QString::number(i), BubbleStyle::normal);
    EXPECT_EQ(said(), QStringList{QStringLiteral("не сказал «8»: ждут уже 8")});
}

// Words that hold only as they are told (a meeting's minutes) are made when
// the line shows: after the open panel, after a lock that cut it short. One
// whose words have gone by is dropped, and the next in the line comes in its
// place at once.
TEST_F(SpeechTest, WordsOfTheirMomentAreMadeAsTheLineShows)
{
    const auto until = [this](double end) {
        return [this, end]() -> std::optional<Speech::Line> {
            const double left = end - time.uptime();
            if (left < 0)
                return std::nullopt;
            return Speech::Line{QStringLiteral("через %1 с").arg(std::lround(left)), BubbleStyle::happy};
        };
    };
    bool hushed = true;
    speech->hushed = [&] { return hushed; };
    speech->canSpeak = [&] { return !hushed; };
    speech->tell(until(time.uptime() + 100));
    time.advance(30);
    EXPECT_TRUE(said().isEmpty());
    hushed = false;
    speech->gateOpened();
    EXPECT_EQ(said(), QStringList{quoted(QStringLiteral("через 70 с"))}) << "behind the panel";
    EXPECT_EQ(speech->ui().style(), BubbleStyle::happy);

    speech = makeSpeech();
    log.clear();
    speech->start();
    speech->tell(until(time.uptime() + 100));
    time.advance(1);
    speech->locked();
    time.advance(30);
    speech->unlocked();
    EXPECT_EQ(said(),
              (QStringList{quoted(QStringLiteral("через 100 с")), quoted(QStringLiteral("через 69 с"))}))
        << "cut short by the lock";

    speech = makeSpeech();
    log.clear();
    hushed = true;
    speech->hushed = [&] { return hushed; };
    speech->canSpeak = [&] { return !hushed; };
    speech->tell(until(time.uptime() + 10));
    speech->tell(QStringLiteral("дзынь! Чай"), BubbleStyle::happy);
    time.advance(30);
    hushed = false;
    speech->gateOpened();
    EXPECT_EQ(said(), QStringList{quoted(QStringLiteral("дзынь! Чай"))}) << "gone by, the next in its place";
}

// Names of one kind told while others of that kind wait join them: however
// many timers end behind the open panel, none is left out for a full line,
// and one bubble names them all; another kind keeps its own bubble.
TEST_F(SpeechTest, WhatMustBeSeenOfOneKindWaitsInOneBubbleThatNamesAll)
{
    const auto ring = [](const QStringList& names) {
        return Speech::Line{Speech::naming(QStringLiteral("дзынь! "), names, BubbleStyle::happy), BubbleStyle::happy};
    };
    bool hushed = true;
    speech->hushed = [&] { return hushed; };
    speech->canSpeak = [&] { return !hushed; };
    QStringList names;
    for (int i = 1; i <= Speech::waitingLimit + 3; ++i) {
        names << QStringLiteral("ТАЙМЕР-%1").arg(i, 2, 10, QLatin1Char('0'));
        speech->tell(QStringLiteral("ring"), {names.last()}, ring);
        time.advance(2);
    }
    speech->tell(QStringLiteral("не могу сохранить: диск заполнен"), BubbleStyle::think);
    EXPECT_TRUE(said().isEmpty()) << "nothing shown, nothing left out";

    hushed = false;
    speech->gateOpened();
    time.advance(fadeDone);
    EXPECT_EQ(text(), ring(names).text);
    EXPECT_TRUE(text().startsWith(QStringLiteral("дзынь! ТАЙМЕР-01, ТАЙМЕР-02"))) << text().toStdString();
    EXPECT_TRUE(text().endsWith(QStringLiteral(" и ещё %1").arg(names.size() - text().count(QStringLiteral("ТАЙМЕР")))));
    EXPECT_EQ(speech->ui().style(), BubbleStyle::happy);
    time.advance(Speech::shownFor + fadeDone);
    EXPECT_EQ(text(), QStringLiteral("не могу сохранить: диск заполнен"));
    EXPECT_EQ(said().size(), 2);

    // A ring told while the last one is on screen waits behind it, and the
    // ones after it join it.
    log.clear();
    time.advance(10);
    speech->tell(QStringLiteral("ring"), {QStringLiteral("Чай")}, ring);
    speech->tell(QStringLiteral("ring"), {QStringLiteral("Кофе")}, ring);
    speech->tell(QStringLiteral("ring"), {QStringLiteral("Суп")}, ring);
    time.advance(30);
    EXPECT_EQ(said(), (QStringList{quoted(QStringLiteral("дзынь! Чай")), quoted(QStringLiteral("дзынь! Кофе, Суп"))}));
}

// As many names as the widest bubble shows whole, the rest counted; a name
// too long for a bubble of its own is cut and the count kept.
TEST(SpeechNaming, ABubbleNamesWhatFitsAndCountsTheRest)
{
    const QString lead = QStringLiteral("дзынь! ");
    const QString longName = QStringLiteral("Пушистохвостов").repeated(40);
    QStringList tenNames;
    for (int i = 1; i <= 10; ++i)
        tenNames << QStringLiteral("ТАЙМЕР-%1").arg(i, 2, 10, QLatin1Char('0'));
    const struct {
        const char* name;
        QStringList names;
        QString starts;
        int more; // counted, not named
    } cases[]{
        {"one", {QStringLiteral("Чай")}, QStringLiteral("дзынь! Чай"), 0},
        {"two", {QStringLiteral("Чай"), QStringLiteral("Кофе")}, QStringLiteral("дзынь! Чай, Кофе"), 0},
        {"ten", tenNames, QStringLiteral("дзынь! ТАЙМЕР-01, ТАЙМЕР-02"), -1},
        {"a long name alone", {longName}, QStringLiteral("дзынь! ПушистохвостовПушист"), 0},
        {"a long name first", {longName, QStringLiteral("Чай")}, QStringLiteral("дзынь! Пушистохвостов"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (BubbleStyle style : {BubbleStyle::happy, BubbleStyle::think}) {
            const QString text = Speech::naming(lead, c.names, style);
            EXPECT_TRUE(text.startsWith(c.starts)) << text.toStdString();
            EXPECT_LE(Speech::plainWidth(text, style), Speech::maxWidth);
            EXPECT_LE(textWidth(text, style) + look(style).widthAllowance, Speech::maxWidth) << "shown whole";
            const qsizetype more = text.indexOf(QStringLiteral(" и ещё "));
            if (c.more == 0) {
                EXPECT_EQ(more, -1) << text.toStdString();
            } else {
                ASSERT_GT(more, 0) << text.toStdString();
                const int counted = text.mid(more + 7).toInt();
                const int named = int(c.names.size()) - counted;
                EXPECT_EQ(c.more > 0 ? c.more : counted, counted);
                EXPECT_GE(named, 1);
                EXPECT_EQ(text.left(more).count(QStringLiteral(", ")), named - 1) << "the shown names, whole";
            }
        }
    }
}

// A name that comes again is named once with its count, so two timers nobody
// named are not «5 мин, 5 мин»; what is left out is counted name by name,
// repeats too, and a long name cut keeps its count.
TEST(SpeechNaming, ANameThatComesAgainIsNamedOnceAndCounted)
{
    const QString lead = QStringLiteral("дзынь! ");
    const QString five = QStringLiteral("5 мин");
    const QString tea = QStringLiteral("Чай");
    const struct {
        const char* name;
        QStringList names;
        QString text;
    } cases[]{
        {"two the same", {five, five}, QStringLiteral("дзынь! 5 мин ×2")},
        {"in the order they came", {tea, five, tea, five, five}, QStringLiteral("дзынь! Чай ×2, 5 мин ×3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Speech::naming(lead, c.names, BubbleStyle::happy), c.text);
    }

    // Ten timers, the last of them three more times: the count is of timers.
    QStringList many;
    for (int i = 1; i <= 10; ++i)
        many << QStringLiteral("ТАЙМЕР-%1").arg(i, 2, 10, QLatin1Char('0'));
    many << QStringList(3, many.last());
    const QString text = Speech::naming(lead, many, BubbleStyle::happy);
    const qsizetype named = text.count(QStringLiteral("ТАЙМЕР"));
    EXPECT_FALSE(text.contains(QStringLiteral("ТАЙМЕР-10"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" и ещё %1").arg(many.size() - named))) << text.toStdString();

    // A name too long for the bubble, twice, then another.
    const QString longName = QStringLiteral("Пушистохвостов").repeated(40);
    const QString cut = Speech::naming(lead, {longName, longName, tea}, BubbleStyle::happy);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("дзынь! Пушистохвостов"))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral(" ×2 и ещё 1"))) << cut.toStdString();
    EXPECT_LE(textWidth(cut, BubbleStyle::happy) + look(BubbleStyle::happy).widthAllowance, Speech::maxWidth);
}

// A look asked for runs once: as the gate opens, or within `lookAgain`.
TEST_F(SpeechTest, ALookRunsOnceAsTheGateOpensOrALittleLater)
{
    for (const double openedAt : {0.1, 1.0, 1.9, -1.0}) {
        SCOPED_TRACE(openedAt);
        speech = makeSpeech();
        QList<double> looked;
        speech->whenOpen([&] { looked << time.uptime(); });
        const double asked = time.uptime();
        if (openedAt >= 0) {
            time.advance(openedAt);
            speech->gateOpened();
        }
        time.advance(10);
        EXPECT_EQ(looked, QList<double>{asked + (openedAt >= 0 ? openedAt : Speech::lookAgain)});
    }

    // While the screens sleep nothing looks: the wake does.
    speech = makeSpeech();
    speech->start();
    speech->locked();
    QList<double> looked;
    speech->whenOpen([&] { looked << time.uptime(); });
    time.advance(600);
    EXPECT_TRUE(looked.isEmpty());
    speech->unlocked();
    EXPECT_EQ(looked, QList<double>{time.uptime()});
}

TEST_F(SpeechTest, ABubbleShownLateByABusyMainThreadStaysItsWholeTime)
{
    // Seconds the main thread is held up just after the bubble is asked for.
    for (const double heldUp : {0.0, 1.0, 2.9, 4.0}) {
        const QList<Seen> seen =
            watch({{0, [](SpeechTest& t) { t.speech->announce(QStringLiteral("успей прочесть"), BubbleStyle::normal); }},
                   {0.01, [heldUp](SpeechTest& t) { t.time.stall(heldUp); }}},
                  5);
        ASSERT_EQ(seen.size(), 1) << heldUp;
        EXPECT_NEAR(seen[0].seconds, Speech::shownFor - Speech::fadeIn, 0.11) << heldUp;
        EXPECT_FALSE(shown()) << heldUp;
    }
}

TEST_F(SpeechTest, ABubbleShownWhileTheLastOneFadesOutStays)
{
    speech->announce(QStringLiteral("раз"), BubbleStyle::normal);
    time.advance(3.1);
    ASSERT_TRUE(shown());
    speech->announce(QStringLiteral("два"), BubbleStyle::normal);
    time.advance(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(speech->panel().windowOpacity(), 1);
    EXPECT_EQ(text(), QStringLiteral("два"));
}

TEST_F(SpeechTest, StopTakesTheBubbleAwayAtOnceAndHaltsTheMinuteCheck)
{
    speech->start();
    speech->start();
    EXPECT_TRUE(speech->running());
    speech->announce(QStringLiteral("привет"), BubbleStyle::normal);
    speech->stop();
    EXPECT_FALSE(speech->running());
    EXPECT_FALSE(shown()) << "no fade";
    // Nothing of the minute check runs while stopped.
    time.advance(Speech::awayAfter + 120);
    EXPECT_FALSE(speech->away());
}

// The minute check.

TEST_F(AfternoonTest, TenIdleMinutesPutTheCatToSleepAndTheNextMoveBringsItBack)
{
    speech->start();
    time.advance(Speech::awayAfter - 1);
    EXPECT_FALSE(speech->away()) << "the check at 540 s saw 540 s";
    time.advance(1);
    EXPECT_TRUE(speech->away());
    EXPECT_EQ(said(), QStringList{QStringLiteral("ушёл — кот засыпает")});
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::sleep});
    time.advance(180);
    EXPECT_EQ(said().size(), 1) << "said once";

    idle.touch();
    speech->cursorMoved();
    EXPECT_FALSE(speech->away());
    EXPECT_EQ(said().last(), QStringLiteral("вернулся"));
    EXPECT_EQ(events.last(), CatEventKind::wake);
    time.advance(Speech::waveDelay);
    EXPECT_EQ(events.last(), CatEventKind::wave);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(candidates(SpeechTopic::welcomeBack, {}).contains(text())) << text().toStdString();
}

TEST_F(AfternoonTest, AwayEndsAlsoAtTheNextCheckThatSeesInputAndNotAtAllWithTheSwitchOff)
{
    speech->start();
    time.advance(Speech::awayAfter);
    ASSERT_TRUE(speech->away());
    idle.touch();
    time.advance(Speech::minute);
    EXPECT_FALSE(speech->away());
    EXPECT_EQ(said().at(1), QStringLiteral("вернулся"));
    time.advance(Speech::waveDelay);

    log.clear();
    events.clear();
    setFlag("setting.away", false);
    idle.touch();
    time.advance(Speech::awayAfter + 120);
    EXPECT_FALSE(speech->away());
    speech->cursorMoved();
    EXPECT_TRUE(said().isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(AfternoonTest, AnHourOfWorkWithoutAFiveMinutePauseEarnsABreak)
{
    // The user works on, touching something every half minute.
    TimerHandle working = time.every(30, [this] { idle.touch(); });
    speech->start();
    time.advance(Speech::workHour - 1);
    EXPECT_TRUE(said().isEmpty());
    time.advance(1);
    ASSERT_EQ(said().size(), 1);
    EXPECT_TRUE(candidates(SpeechTopic::takeBreak, {}).contains(text()));
    time.advance(Speech::workHour);
    EXPECT_EQ(said().size(), 2) << "every hour after that";

    // Fifty minutes, then a six-minute pause: the hour counts from the check that sees it.
    time.advance(50 * 60);
    working.cancel();
    time.advance(6 * 60);
    const double pauseSeen = time.uptime();
    working = time.every(30, [this] { idle.touch(); });
    time.advance(Speech::workHour - 1);
    EXPECT_EQ(said().size(), 2);
    time.advance(1);
    EXPECT_EQ(said().size(), 3);
    EXPECT_EQ(speech->lastSaid(), pauseSeen + Speech::workHour);
}

struct NightTest : SpeechTest {
    NightTest()
        : SpeechTest(QDateTime(QDate(2026, 3, 3), QTime(3, 0), QTimeZone("Europe/Moscow")))
    {
    }
};

TEST_F(NightTest, AtNightTheCatGrumblesAtMostOnceAnHour)
{
    const auto nightLines = [this] {
        int count = 0;
        for (const QString& line : said())
            count += candidates(SpeechTopic::night, {}).contains(line.mid(1, line.size() - 2)) ? 1 : 0;
        return count;
    };
    TimerHandle working = time.every(30, [this] { idle.touch(); });
    speech->start();
    time.advance(Speech::minute);
    EXPECT_EQ(nightLines(), 1) << "the first check";
    EXPECT_EQ(speech->ui().style(), BubbleStyle::think);
    time.advance(Speech::nightEvery - Speech::minute);
    EXPECT_EQ(nightLines(), 1) << "the hour's break reminder takes this check";
    time.advance(Speech::minute);
    EXPECT_EQ(nightLines(), 2) << "an hour after the first";
    // From 05:00 the night is over.
    time.advance(3 * 3600);
    EXPECT_EQ(nightLines(), 2);
}

TEST_F(SpeechTest, GoodMorningOnceADayBetweenFiveAndNoonAlsoAcrossRestarts)
{
    const QDate day(2026, 3, 2);
    const auto startAt = [&](const QDate& date, QTime clock) {
        time.setWallTime(QDateTime(date, clock, QTimeZone("Europe/Moscow")));
        time.advance(10);
        speech = makeSpeech();
        speech->start();
        time.advance(Speech::greetingDelay);
    };
    struct Row {
        QDate date;
        QTime clock;
        bool greets;
    };
    const Row rows[] = {
        {day, QTime(9, 0), true},
        {day, QTime(10, 30), false}, // a restart on the same morning
        {day.addDays(1), QTime(4, 59), false},
        {day.addDays(1), QTime(12, 0), false},
        {day.addDays(1), QTime(11, 59), true},
        {day.addDays(2), QTime(5, 0), true},
    };
    for (const Row& row : rows) {
        log.clear();
        startAt(row.date, row.clock);
        EXPECT_EQ(said().size(), row.greets ? 1 : 0)
            << row.date.toString().toStdString() << " " << row.clock.toString().toStdString();
        if (row.greets) {
            EXPECT_TRUE(candidates(SpeechTopic::morning, {}).contains(text()));
        }
        time.advance(10);
    }
    const double stored = defaults->real(Speech::morningKey()).value_or(0);
    EXPECT_EQ(stored, double(day.addDays(2).startOfDay(QTimeZone("Europe/Moscow")).toSecsSinceEpoch()));

    // The day counts as greeted even when the line could not show.
    setFlag("setting.speech", false);
    startAt(day.addDays(3), QTime(8, 0));
    setFlag("setting.speech", true);
    speech->stop();
    speech->start();
    time.advance(Speech::greetingDelay);
    EXPECT_FALSE(shown());
}

TEST_F(AfternoonTest, WakingFromALongLockWakesTheCatAndGreetsAShortOneOnlyRestarts)
{
    speech->start();
    speech->locked();
    EXPECT_FALSE(speech->running());
    ASSERT_TRUE(speech->lockedAt());
    time.advance(5 * 60);
    idle.touch();
    speech->unlocked();
    EXPECT_TRUE(speech->running());
    EXPECT_FALSE(speech->lockedAt());
    time.advance(5);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(said().isEmpty());

    speech->locked();
    time.advance(Speech::lockForReturn);
    idle.touch();
    speech->unlocked();
    time.advance(Speech::returnDelay);
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::wake});
    EXPECT_EQ(said(), QStringList{QStringLiteral("вернулся")});
    time.advance(Speech::waveDelay);
    EXPECT_EQ(events.last(), CatEventKind::wave);
    EXPECT_TRUE(candidates(SpeechTopic::welcomeBack, {}).contains(text()));
}

TEST_F(SpeechTest, ComingBackOnAMorningSaysGoodMorningInsteadOfWelcomeBack)
{
    speech->start();
    time.advance(Speech::greetingDelay); // a greeting at 09:00 counts for this day
    ASSERT_EQ(said().size(), 1);
    defaults->set(Speech::morningKey(), 0.0); // as on a new day
    time.advance(Speech::awayAfter);
    ASSERT_TRUE(speech->away());
    speech->cursorMoved();
    time.advance(Speech::waveDelay);
    EXPECT_TRUE(candidates(SpeechTopic::morning, {}).contains(text())) << text().toStdString();

    // Not allowed to speak: the cat only wakes.
    time.advance(Speech::awayAfter);
    ASSERT_TRUE(speech->away());
    speech->canSpeak = [] { return false; };
    events.clear();
    speech->cursorMoved();
    time.advance(Speech::waveDelay);
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::wake});
}

} // namespace
