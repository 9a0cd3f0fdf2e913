#include "HubFixture.h"
#include "support/QtPrint.h"

#include "app/HubCommands.h"
#include "app/HubMonitor.h"
#include "app/HubReactions.h"
#include "app/HubTimers.h"
#include "app/HubTips.h"
#include "app/CatTips.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "expression/speech/BubbleStyle.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechTopic.h"
#include "expression/speech/SpeechUI.h"
#include "games/FakeGame.h"
#include "games/engine/GameController.h"
#include "platform/core/NamedEnum.h"
#include "settings/window/SettingsActions.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchPanel.h"
#include "cat/training/Training.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/watchers/CameraWatcher.h"
#include "system/watchers/DownloadWatcher.h"
#include "system/watchers/NetworkWatcher.h"
#include "system/watchers/SystemWatcher.h"
#include "system/watchers/VolumeWatcher.h"
#include "system/weather/WeatherWatcher.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/RunningTimer.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// What can keep a reaction from showing the cat.
NAMED_ENUM(Gate, quiet, switchOff, tongueHidden, screensAsleep, locked, game, catOut, shelfOpen)

// The reactions of the hub over a launched hub with its tongue out, at an
// afternoon hour (no morning greeting), every event the cat gets recorded.
class HubReactionsTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0), time.timeZone()));
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        // The cat stays home unless a test sends it out.
        for (const char* outing : {"setting.walks", "setting.hunt", "setting.hide"})
            defaults->set(QString::fromLatin1(outing), false);
        screens.set({external});
        hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
        launch();
        CatBrain& brain = hub->brain();
        brain.onEvent = [this, previous = brain.onEvent](CatEvent event) {
            events.append(event.kind);
            if (previous)
                previous(event);
        };
        time.advance(1);
        shelfAtStart = hub->shelf()->store().items().size();
    }

    QStringList said() const { return log.lines(QStringLiteral("speech")); }
    QStringList quietLines() const { return log.lines(QStringLiteral("quiet")).filter(QStringLiteral("молчу")); }
    bool answered() const { return !events.isEmpty() || !said().isEmpty(); }
    // Forgets what was seen, once the last bubble is long gone.
    void settle()
    {
        time.advance(Speech::gap + 1);
        events.clear();
        log.clear();
    }

    void close(Gate gate, const QString& switchKey = {})
    {
        switch (gate) {
        case Gate::quiet:
            assertions.assertions = {{.pid = 4242, .keepsDisplayAwake = true}};
            applications.names = {{4242, QStringLiteral("mpv")}};
            applications.frontmost = 4242;
            break;
        case Gate::switchOff:
            defaults->set(switchKey, false);
            break;
        case Gate::tongueHidden:
            hub->block(Blocker::fullScreen, true);
            break;
        case Gate::screensAsleep:
            Q_EMIT session.screensDidSleep();
            break;
        case Gate::locked:
            Q_EMIT session.sessionDidResignActive();
            break;
        case Gate::game:
            hub->playGame(GameKind::snake);
            break;
        case Gate::catOut:
            sendOut();
            break;
        case Gate::shelfOpen:
            hub->shelf()->open(ShelfMode::sticky);
            break;
        }
    }
    void open(Gate gate, const QString& switchKey = {})
    {
        switch (gate) {
        case Gate::quiet:
            applications.frontmost.reset();
            break;
        case Gate::switchOff:
            defaults->remove(switchKey);
            break;
        case Gate::tongueHidden:
            hub->block(Blocker::fullScreen, false);
            break;
        case Gate::screensAsleep:
            Q_EMIT session.screensDidWake();
            break;
        case Gate::locked:
            Q_EMIT session.sessionDidBecomeActive();
            break;
        case Gate::game:
            hub->games().stop();
            break;
        case Gate::catOut:
            hub->brain().snapHome();
            break;
        case Gate::shelfOpen:
            hub->shelf()->close();
            break;
        }
    }
    // Onto a window top far to the right.
    void sendOut()
    {
        hub->brain().roamWalk(CatGround{{1500, 700}, 0, 400, 0}, 250, 100);
        for (int i = 0; i < 100 && hub->brain().place() != CatPlace::out; ++i)
            time.advance(0.05);
        ASSERT_EQ(hub->brain().place(), CatPlace::out);
        events.clear();
        log.clear();
    }

    QString file(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
        return path;
    }
    // What the hub put on the shelf since the test began (the suite's tests share its file).
    qsizetype shelfItems() const { return hub->shelf()->store().items().size() - shelfAtStart; }
    static RunningTimer timer(const QString& name, qint64 seconds)
    {
        RunningTimer t;
        t.name = name;
        t.seconds = seconds;
        t.total = double(seconds);
        return t;
    }
    static QStringList topicLines(SpeechTopic topic)
    {
        QStringList quoted;
        for (const QString& line : candidates(topic, QString()))
            quoted.append(QStringLiteral("«") + line + QStringLiteral("»"));
        return quoted;
    }

    QList<CatEventKind> events;
    QTemporaryDir folder;
    qsizetype shelfAtStart = 0;
};

struct Reaction {
    const char* name;
    std::function<void(HubReactionsTest&, AppDelegate&)> fire;
    // In the order the reaction asks them.
    QList<Gate> gates;
    QString switchKey;
    // The shelf greets what comes onto it with an event of its own.
    bool shelves = false;
};

TEST_F(HubReactionsTest, EachGateAloneKeepsEachReactionFromTheCat)
{
    const QString download = file(QStringLiteral("отчёт.pdf"));
    const QList<Reaction> reactions{
        {"systemEvent", [](auto&, AppDelegate& h) { HubReactions::systemEvent(h, SystemEvent::charging()); },
         {Gate::switchOff, Gate::tongueHidden, Gate::screensAsleep, Gate::quiet}, QStringLiteral("setting.system")},
        {"cameraOn", [](auto&, AppDelegate& h) { HubReactions::cameraOn(h); },
         {Gate::quiet, Gate::switchOff, Gate::tongueHidden, Gate::screensAsleep, Gate::game},
         QStringLiteral("setting.camera")},
        {"downloaded", [download](auto&, AppDelegate& h) { HubReactions::downloaded(h, download); },
         {Gate::screensAsleep, Gate::game, Gate::tongueHidden, Gate::catOut}, {}, true},
        {"networkChanged", [](auto&, AppDelegate& h) { HubReactions::networkChanged(h, false); },
         {Gate::quiet, Gate::screensAsleep, Gate::game, Gate::tongueHidden, Gate::catOut}, {}},
        {"volumeReaction", [](auto&, AppDelegate& h) { HubReactions::volumeReaction(h, true); },
         {Gate::quiet, Gate::screensAsleep, Gate::game, Gate::tongueHidden, Gate::catOut}, {}},
        {"offerRemoval",
         [](auto&, AppDelegate& h) { HubReactions::offerRemoval(h, {QStringLiteral("Krita"), {}, {}}); },
         {Gate::switchOff, Gate::tongueHidden, Gate::screensAsleep}, QStringLiteral("setting.installers")},
        {"levelUp", [](auto&, AppDelegate& h) { HubReactions::levelUp(h, 2, {Trick::paw}); },
         {Gate::quiet, Gate::game, Gate::screensAsleep, Gate::tongueHidden, Gate::catOut}, {}},
        {"heat", [](auto&, AppDelegate& h) { HubMonitor::heat(h); },
         {Gate::catOut, Gate::tongueHidden, Gate::screensAsleep, Gate::game, Gate::quiet}, {}},
        {"colorPicked", [](auto&, AppDelegate& h) { HubMonitor::colorPicked(h, QStringLiteral("#FF8800")); },
         {Gate::catOut, Gate::tongueHidden}, {}},
    };
    for (const Reaction& reaction : reactions) {
        SCOPED_TRACE(reaction.name);
        settle();
        reaction.fire(*this, *hub);
        time.advance(1);
        EXPECT_TRUE(answered()) << "with every gate open the cat answers";
        for (Gate gate : reaction.gates) {
            SCOPED_TRACE(caseName(gate));
            settle();
            close(gate, reaction.switchKey);
            if (gate == Gate::catOut)
                events.clear();
            reaction.fire(*this, *hub);
            // The gate is asked before the tongue is: opening it before the
            // answer is due must not let the answer through.
            open(gate, reaction.switchKey);
            time.advance(1);
            if (reaction.shelves)
                events.clear();
            EXPECT_FALSE(answered()) << said().join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(HubReactionsTest, AQuietCatSaysWhyInTheLogForTheCameraNetworkVolumeAndLevelUpOnly)
{
    close(Gate::quiet);
    // Quietness is asked first: a closed switch after it does not hide the line.
    defaults->set(QStringLiteral("setting.camera"), false);
    log.clear();
    HubReactions::cameraOn(*hub);
    HubReactions::networkChanged(*hub, true);
    HubReactions::volumeReaction(*hub, false);
    HubReactions::levelUp(*hub, 3, {});
    HubReactions::systemEvent(*hub, SystemEvent::headphones(QStringLiteral("<b>AirPods</b>")));
    HubMonitor::heat(*hub);
    time.advance(1);
    EXPECT_EQ(quietLines(), (QStringList{QStringLiteral("молчу: cameraOn"), QStringLiteral("молчу: networkChanged"),
                                         QStringLiteral("молчу: volumeReaction"), QStringLiteral("молчу: levelUp")}));
    EXPECT_TRUE(said().isEmpty());
    EXPECT_TRUE(events.isEmpty());

    // The installer offer does not ask.
    HubReactions::offerRemoval(*hub, {QStringLiteral("Krita"), {}, {}});
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::notice});
}

TEST_F(HubReactionsTest, EachSystemEventHasItsCatEventAndTopic)
{
    const QString shot = file(QStringLiteral("Screenshot.png"));
    const QString video = file(QStringLiteral("Screencast.webm"));
    const struct {
        SystemEvent event;
        CatEventKind kind;
        std::optional<SpeechTopic> topic;
    } cases[] = {
        {SystemEvent::lowBattery(10), CatEventKind::tired, SpeechTopic::lowBattery},
        {SystemEvent::headphones(QStringLiteral("AirPods")), CatEventKind::notice, SpeechTopic::headphones},
        {SystemEvent::screenshot(shot), CatEventKind::scared, SpeechTopic::screenshot},
        {SystemEvent::recording(video), CatEventKind::notice, std::nullopt},
        {SystemEvent::charging(), CatEventKind::happy, SpeechTopic::charging},
        {SystemEvent::captureTool(), CatEventKind::notice, SpeechTopic::captureTool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.event.kind));
        settle();
        hub->systemWatcher().onEvent(c.event);
        time.advance(0.1);
        EXPECT_EQ(events, QList<CatEventKind>{c.kind});
        if (c.topic) {
            ASSERT_EQ(said().size(), 1);
            EXPECT_TRUE(topicLines(*c.topic).contains(said().first())) << said().first().toStdString();
        } else {
            EXPECT_TRUE(said().isEmpty()) << "a recording is only noticed";
        }
    }
    EXPECT_EQ(shelfItems(), 2) << "the screenshot and the recording";
}

TEST_F(HubReactionsTest, AScreenshotWithTheSystemSwitchOffOrWhileQuietOnlyReachesTheShelf)
{
    defaults->set(QStringLiteral("setting.system"), false);
    hub->systemWatcher().onEvent(SystemEvent::screenshot(file(QStringLiteral("a.png"))));
    time.advance(1);
    EXPECT_EQ(shelfItems(), 1);
    EXPECT_FALSE(answered());

    defaults->remove(QStringLiteral("setting.system"));
    close(Gate::quiet);
    log.clear();
    hub->systemWatcher().onEvent(SystemEvent::screenshot(file(QStringLiteral("b.png"))));
    time.advance(1);
    EXPECT_EQ(shelfItems(), 2);
    EXPECT_FALSE(answered());
    EXPECT_TRUE(quietLines().isEmpty()) << "no line for a screenshot";

    // Without the shelf's switch, or without a file, nothing goes onto it.
    defaults->set(QStringLiteral("setting.shelfScreenshots"), false);
    hub->systemWatcher().onEvent(SystemEvent::screenshot(file(QStringLiteral("c.png"))));
    defaults->remove(QStringLiteral("setting.shelfScreenshots"));
    hub->systemWatcher().onEvent(SystemEvent::screenshot(QString()));
    EXPECT_EQ(shelfItems(), 2);
}

TEST_F(HubReactionsTest, ADownloadIsShelvedDuringAGameSleepOrAnOutingAndOnlyTheBubbleWaits)
{
    int n = 0;
    for (Gate gate : {Gate::game, Gate::screensAsleep, Gate::catOut}) {
        SCOPED_TRACE(caseName(gate));
        settle();
        close(gate);
        hub->downloadWatcher().onFinished(file(QStringLiteral("файл%1.zip").arg(++n)));
        time.advance(1);
        EXPECT_EQ(shelfItems(), n);
        EXPECT_TRUE(said().isEmpty());
        open(gate);
    }
}

TEST_F(HubReactionsTest, ADownloadIsAnnouncedByNameAPointOneSecondAfterTheOpenTongue)
{
    const QString path = file(QStringLiteral("<b>отчёт & май.pdf"));
    hub->downloadWatcher().onFinished(path);
    time.advance(HubReactions::downloadLead - 0.01);
    EXPECT_TRUE(said().isEmpty());
    time.advance(0.01);
    EXPECT_EQ(said(), QStringList{QStringLiteral("«скачалось: <b>отчёт & май.pdf»")}) << "its name as it is";
    EXPECT_EQ(hub->speech()->ui().style(), BubbleStyle::happy);
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::happy}) << "the shelf's own welcome, nothing of the hub's";
}

TEST_F(HubReactionsTest, NetworkAndVolumeSayOneOfTheirLinesInTheirStyles)
{
    const struct {
        std::function<void()> fire;
        CatEventKind kind;
        QStringList lines;
        BubbleStyle style;
    } cases[] = {
        {[this] { hub->networkWatcher().onChange(true); }, CatEventKind::happy,
         {QStringLiteral("интернет вернулся"), QStringLiteral("о, сеть есть"), QStringLiteral("снова онлайн")},
         BubbleStyle::happy},
        {[this] { hub->networkWatcher().onChange(false); }, CatEventKind::tired,
         {QStringLiteral("интернет пропал?"), QStringLiteral("где сеть?.."), QStringLiteral("без интернета грустно")},
         BubbleStyle::think},
        {[this] { hub->volumeWatcher().onMax(); }, CatEventKind::camera,
         {QStringLiteral("ГРОМКО!"), QStringLiteral("МОИ УШИ!"), QStringLiteral("ТИШЕ!")}, BubbleStyle::shout},
        {[this] { hub->volumeWatcher().onMute(); }, CatEventKind::notice,
         {QStringLiteral("тишина…"), QStringLiteral("звук выключен?"), QStringLiteral("ш-ш-ш")}, BubbleStyle::think},
    };
    for (const auto& c : cases) {
        for (int pick = 0; pick < 3; ++pick) {
            settle();
            random.pushInteger(pick, 0, 2);
            c.fire();
            time.advance(0.1);
            EXPECT_EQ(events, QList<CatEventKind>{c.kind});
            EXPECT_EQ(hub->speech()->ui().text(), c.lines[pick]);
            EXPECT_EQ(hub->speech()->ui().style(), c.style);
        }
    }
}

TEST_F(HubReactionsTest, OnlyACameraComingOnIsAnswered)
{
    hub->cameraWatcher().onChange(false);
    time.advance(1);
    EXPECT_FALSE(answered());
    hub->cameraWatcher().onChange(true);
    time.advance(0.1);
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::camera});
    ASSERT_EQ(said().size(), 1);
    EXPECT_TRUE(topicLines(SpeechTopic::camera).contains(said().first()));
}

TEST_F(HubReactionsTest, TheRemovalOfferRemovesOnlyOnYesAndAnswersTheFirstOutcomeOnly)
{
    const QString installer = file(QStringLiteral("krita-5.2.AppImage"));
    hub->installerWatcher().onFound({QStringLiteral("Krita"), installer, {}});
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::notice});
    EXPECT_EQ(hub->speech()->ui().text(), QStringLiteral("Удалить установщик Krita?"));
    EXPECT_EQ(hub->speech()->ui().buttons(), (QStringList{QStringLiteral("Удалить"), QStringLiteral("Оставить")}));
    hub->speech()->ui().onButton(1);
    time.advance(5);
    EXPECT_TRUE(QFile::exists(installer)) << "«Оставить» keeps it";

    settle();
    hub->installerWatcher().onFound({QStringLiteral("Krita"), installer, {}});
    hub->speech()->ui().onButton(0);
    EXPECT_FALSE(QFile::exists(installer));
    EXPECT_EQ(events, (QList<CatEventKind>{CatEventKind::notice, CatEventKind::dig}));
    time.advance(HubReactions::removedLineDelay - 0.01);
    EXPECT_EQ(said().size(), 1) << "only the offer";
    time.advance(0.01);
    ASSERT_EQ(said().size(), 2);
    EXPECT_TRUE(topicLines(SpeechTopic::removed).contains(said().last()));

    // A removal that reports a failure and then a success is answered once, by the failure.
    settle();
    const std::function<void(bool)> done = HubReactions::removalAnswer(*hub);
    done(false);
    done(true);
    time.advance(HubReactions::removedLineDelay + 1);
    EXPECT_TRUE(events.isEmpty()) << "no dig after the failure";
    ASSERT_EQ(said().size(), 1);
    EXPECT_TRUE(topicLines(SpeechTopic::removeFailed).contains(said().first()));
}

TEST_F(HubReactionsTest, TheScarfRuleShapesTheWeathersWearAndOnlyNewItemsAreRemarkedOn)
{
    const struct {
        const char* rule;
        CatWear reported;
        CatWear worn;
        std::optional<SpeechTopic> topic;
    } cases[] = {
        {"always", CatWear::rain, CatWear::scarf | CatWear::rain, SpeechTopic::rain},
        {"always", CatWear::rain, CatWear::scarf | CatWear::rain, std::nullopt}, // the same again
        {"weather", CatWear::scarf, CatWear::scarf, std::nullopt},               // the rain went
        {"never", CatWear::scarf, CatWear{}, std::nullopt},
        {"weather", CatWear::scarf, CatWear::scarf, SpeechTopic::cold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        settle();
        defaults->set(QStringLiteral("setting.scarf"), QString::fromLatin1(c.rule));
        hub->weatherWatcher().onWear(c.reported);
        EXPECT_EQ(hub->brain().wear(), c.worn);
        if (c.topic) {
            EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::notice});
            ASSERT_EQ(said().size(), 1);
            EXPECT_TRUE(topicLines(*c.topic).contains(said().first()));
        } else {
            EXPECT_FALSE(answered());
        }
    }

    // The cat window's choice of "never" takes the scarf off at once; the
    // wear still changes with the tongue hidden, silently.
    settle();
    hub->block(Blocker::fullScreen, true);
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("always"));
    HubCommands::settingsActions(*hub).scarf();
    EXPECT_EQ(hub->brain().wear(), CatWear::scarf);
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("never"));
    HubCommands::settingsActions(*hub).scarf();
    EXPECT_EQ(hub->brain().wear(), CatWear{});
    EXPECT_TRUE(said().isEmpty());
}

TEST(HubReactionTexts, MeetingsAreAnnouncedInWholeMinutesHalvesUp)
{
    const QString title = QStringLiteral("Планёрка");
    const struct {
        double left;
        const char* text;
    } cases[] = {
        {-30, "начинается: Планёрка"},     {0, "начинается: Планёрка"},      {44, "начинается: Планёрка"},
        {45, "через 1 мин: Планёрка"},     {60, "через 1 мин: Планёрка"},    {89, "через 1 мин: Планёрка"},
        {119, "через 2 мин: Планёрка"},    {150, "через 3 мин: Планёрка"},   {149, "через 2 мин: Планёрка"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HubReactions::meetingText(title, c.left), QString::fromUtf8(c.text)) << c.left;
    EXPECT_EQ(HubReactions::meetingText(QStringLiteral("%1 и %2"), 300), QStringLiteral("через 5 мин: %1 и %2"));
}

TEST(HubReactionTexts, ALevelNamesTheTricksItTaught)
{
    EXPECT_EQ(HubReactions::levelText(2, {Trick::paw}), QStringLiteral("уровень 2! выучил «Дай лапу»"));
    EXPECT_EQ(HubReactions::levelText(5, {}), QStringLiteral("уровень 5!"));
    EXPECT_EQ(HubReactions::levelText(8, {Trick::bow, Trick::dig}),
              QStringLiteral("уровень 8! выучил «") + title(Trick::bow) + QStringLiteral("», «") + title(Trick::dig) +
                  QStringLiteral("»"));
}

TEST_F(HubReactionsTest, AMeetingWithALinkIsOfferedAndOnlyAWebLinkOpens)
{
    defaults->set(QStringLiteral("setting.speech"), false);
    defaults->set(QStringLiteral("setting.haptics"), true);
    CalendarEvent meeting;
    meeting.start = time.now().addSecs(120);
    meeting.url = QUrl(QStringLiteral("https://meet.example.org/abc"));
    hub->calendar().onSoon(meeting);
    EXPECT_EQ(haptics.performed, QList<HapticPattern>{HapticPattern::levelChange});
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::notice});
    EXPECT_EQ(hub->speech()->ui().text(), QStringLiteral("через 2 мин: встреча")) << "shown with speech off";
    EXPECT_EQ(hub->speech()->ui().buttons(), (QStringList{QStringLiteral("Подключиться"), QStringLiteral("Ок")}));
    hub->speech()->ui().onButton(0);
    EXPECT_EQ(workspace.opened, QList<QUrl>{meeting.url});

    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share"}) {
        settle();
        workspace.opened.clear();
        // The calendar lets only web links through; the hub looks again where it opens one.
        HubReactions::meetingSoon(*hub, QStringLiteral("Созвон"), meeting.start,
                                  QUrl(QString::fromLatin1(link)));
        time.advance(0.5);
        EXPECT_EQ(hub->speech()->ui().text(), QStringLiteral("через 2 мин: Созвон")) << "the offer still shows";
        hub->speech()->ui().onButton(0);
        EXPECT_TRUE(workspace.opened.isEmpty()) << link;
        EXPECT_EQ(log.lines(QStringLiteral("calendar")).size(), 1);
    }
    settle();
    hub->calendar().onSoon(meeting);
    time.advance(0.5);
    hub->speech()->ui().onButton(1);
    EXPECT_TRUE(workspace.opened.isEmpty()) << "«Ок» only closes";
}

// «Подключиться»: the cat says at once that it is opening the link, until
// the desktop answers (xdg-open takes seconds to find no browser). An open
// that went well then closes the bubble; with nothing to open the link the
// cat says so in its place, and the log says why.
TEST_F(HubReactionsTest, AJoinIsAnsweredAtOnceAndNothingToOpenItIsToldInItsPlace)
{
    CalendarEvent meeting;
    meeting.title = QStringLiteral("Созвон");
    meeting.start = time.now().addSecs(300);
    meeting.url = QUrl(QStringLiteral("https://meet.example.org/abc"));
    const QString opening = u'«' + HubReactions::linkOpening + u'»';
    const struct {
        const char* name;
        std::optional<QString> failure;
        QStringList said;
        QStringList logged;
    } cases[]{
        {"opened", std::nullopt, {opening}, {}},
        {"no browser",
         QStringLiteral("xdg-open не нашёл, чем открыть (код 3)"),
         {opening, u'«' + HubReactions::linkNotOpened + u'»'},
         {QStringLiteral("ссылка встречи не открылась: xdg-open не нашёл, чем открыть (код 3)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        workspace.watching.clear();
        hub->calendar().onSoon(meeting);
        time.advance(0.5);
        log.clear();
        hub->speech()->ui().onButton(0);
        ASSERT_EQ(workspace.watching.size(), 1) << "the open is watched";
        EXPECT_TRUE(hub->speech()->shown());
        EXPECT_EQ(hub->speech()->ui().text(), HubReactions::linkOpening) << "at once in the offer's place";
        time.advance(2.5); // xdg-open's own time
        EXPECT_TRUE(hub->speech()->shown());
        EXPECT_EQ(hub->speech()->ui().text(), HubReactions::linkOpening) << "kept until the desktop answers";
        workspace.watching.first()(c.failure);
        time.advance(1);
        EXPECT_EQ(hub->speech()->shown(), c.failure.has_value());
        EXPECT_EQ(said(), c.said);
        EXPECT_EQ(log.lines(QStringLiteral("calendar")), c.logged);
    }
    EXPECT_LE(textWidth(HubReactions::linkNotOpened, BubbleStyle::think) + look(BubbleStyle::think).widthAllowance,
              Speech::maxWidth)
        << "said whole, on one line of the bubble";

    // A desktop that never answers (a browser xdg-open waits for): «открываю…» goes by itself.
    settle();
    workspace.watching.clear();
    hub->calendar().onSoon(meeting);
    time.advance(0.5);
    hub->speech()->ui().onButton(0);
    time.advance(HubReactions::openingWait + Speech::fadeOut + 0.1);
    EXPECT_FALSE(hub->speech()->shown());
}

TEST_F(HubReactionsTest, AMeetingWithoutALinkIsABubbleAfterTheTongue)
{
    CalendarEvent meeting;
    meeting.title = QStringLiteral("Обед");
    meeting.start = time.now().addSecs(44);
    hub->calendar().onSoon(meeting);
    time.advance(0.01);
    EXPECT_EQ(said(), QStringList{QStringLiteral("«начинается: Обед»")});
    EXPECT_EQ(hub->speech()->ui().style(), BubbleStyle::happy);
}

// A warning due while the shelf panel is open waits for it to close, however
// long the user reads it, and one due under the screen saver waits for the
// screen to wake, while the meeting is ahead and for a little while after its
// start; then it is given up and logged, and the user told once, as the
// gate opens, that the meeting was missed.
TEST_F(HubReactionsTest, AMeetingWarningWaitsForThePanelOrTheSaverWhileTheMeetingIsNear)
{
    // The user is at the computer all along, reading the panel.
    defaults->set(QStringLiteral("setting.away"), false);
    const struct {
        const char* name;
        double closedAfter; // seconds after the warning fell due; the meeting starts at 600
        QString offered;    // or what the user is told in its place
    } cases[] = {
        {"5 s", 5, QStringLiteral("предложение «через 10 мин: Планёрка»")},
        {"8 minutes", 480, QStringLiteral("предложение «через 2 мин: Планёрка»")},
        {"a minute into the meeting", 660, QStringLiteral("предложение «начинается: Планёрка»")},
        // Given up and logged, and the user told once that it was missed.
        {"past the grace", 600 + HubReactions::meetingGrace + 3, QStringLiteral("«пропущена встреча: Планёрка»")},
    };
    for (Gate gate : {Gate::shelfOpen, Gate::screensAsleep}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " behind " << caseName(gate));
            settle();
            CalendarEvent meeting;
            meeting.title = QStringLiteral("Планёрка");
            meeting.start = time.now().addSecs(600);
            meeting.url = QUrl(QStringLiteral("https://meet.example.org/plan"));
            close(gate);
            hub->calendar().onSoon(meeting);
            time.advance(c.closedAfter);
            EXPECT_TRUE(said().isEmpty());
            open(gate);
            time.advance(Speech::lookAgain + 0.5);
            EXPECT_EQ(said(), QStringList{c.offered}) << "once the gate has opened, worked out anew";
            if (!c.offered.startsWith(QStringLiteral("предложение"))) {
                EXPECT_EQ(log.lines(QStringLiteral("calendar")),
                          QStringList{QStringLiteral(
                              "предупреждение о встрече не показано: кот так и не смог сказать")});
                time.advance(Speech::shownFor + Speech::lookAgain * 5);
                EXPECT_EQ(said(), QStringList{c.offered}) << "once";
                continue;
            }
            EXPECT_EQ(hub->speech()->ui().buttons().size(), 2);
            hub->speech()->ui().onButton(1);
        }
    }
}

// A timer that ends beside a meeting warning, with the shelf panel open or
// not: the warning comes first (at once, or as the panel closes, wherever
// that falls between the looks of the old 2 s retry), and the timers' line is
// seen after it for its whole time; a second timer that ends while it waits
// joins it.
TEST_F(HubReactionsTest, ATimersLineAndAMeetingWarningAreBothSeenWhateverThePanelDoes)
{
    const QString warning = QStringLiteral("через 10 мин: Планёрка");
    const QString tea = QStringLiteral("дзынь! Чай");
    const QString both = QStringLiteral("дзынь! Чай, Паста");
    const struct {
        const char* name;
        std::optional<double> closedAt; // the panel, open from before the timer ends
        bool secondTimer;               // «Паста» ends a second after «Чай»
    } cases[] = {
        {"panel closed", std::nullopt, false},
        {"closed just after the warning's first look", 0.1, false},
        {"closed a second later", 1.0, false},
        {"closed just before the old retry", 1.9, false},
        {"closed just after the old retry", 2.1, false},
        {"closed after two old retries", 3.9, false},
        {"two timers a second apart, panel closed", std::nullopt, true},
        {"two timers a second apart, panel open", 1.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        if (c.closedAt)
            close(Gate::shelfOpen);
        time.advance(1);
        CalendarEvent meeting;
        meeting.title = QStringLiteral("Планёрка");
        meeting.start = time.now().addSecs(600);
        meeting.url = QUrl(QStringLiteral("https://meet.example.org/plan"));
        const double began = time.uptime();
        struct Step {
            double at;
            std::function<void()> act;
        };
        QList<Step> steps{
            {0, [&] { HubTimers::done(*hub, {timer(QStringLiteral("Чай"), 180)}); }},
            {0.01, [&] { hub->calendar().onSoon(meeting); }},
        };
        if (c.secondTimer)
            steps.append({1, [&] { HubTimers::done(*hub, {timer(QStringLiteral("Паста"), 300)}); }});
        if (c.closedAt)
            steps.append({*c.closedAt, [&] { open(Gate::shelfOpen); }});
        std::vector<TimerHandle> pending;
        for (const Step& step : steps)
            pending.push_back(time.after(step.at, step.act));

        // What was seen: each text in turn, faded in, with when it came and how long it stayed.
        struct Seen {
            QString text;
            double from;
            double seconds;
        };
        QList<Seen> seen;
        bool away = true;
        for (int look = 0; look < 40 * 20; ++look) {
            time.advance(0.05);
            Speech& speech = *hub->speech();
            const bool on = speech.shown() && speech.panel().windowOpacity() == 1;
            if (on && (away || seen.last().text != speech.ui().text()))
                seen.append({speech.ui().text(), time.uptime() - began, 0});
            if (on)
                seen.last().seconds += 0.05;
            away = !on;
            // «Ок» five seconds after the warning came.
            if (on && speech.ui().text() == warning && seen.last().seconds > 5)
                speech.ui().onButton(1);
        }
        QStringList texts;
        for (const Seen& s : seen)
            texts << s.text;
        EXPECT_EQ(texts, (QStringList{warning, c.secondTimer ? both : tea}));
        ASSERT_FALSE(seen.isEmpty());
        // Faded in 0.15 s after it showed.
        EXPECT_NEAR(seen.first().from, c.closedAt.value_or(0.01) + 0.15, 0.051) << "the warning at once";
        for (const Seen& s : seen.mid(1))
            EXPECT_NEAR(s.seconds, Speech::shownFor - 0.15, 0.11) << s.text.toStdString();
    }
}

TEST_F(HubReactionsTest, AMeetingCallsARoamingCatHome)
{
    CalendarEvent meeting;
    meeting.title = QStringLiteral("Планёрка");
    meeting.start = time.now().addSecs(300);
    sendOut();
    hub->calendar().onSoon(meeting);
    for (int i = 0; i < 100 && hub->brain().place() != CatPlace::home; ++i)
        time.advance(0.1);
    EXPECT_EQ(hub->brain().place(), CatPlace::home) << "called home";
    time.advance(2.5);
    EXPECT_TRUE(said().filter(QStringLiteral("Планёрка")).size() == 1) << said().join(QLatin1Char('|')).toStdString();
}

// What the user must see, due while something keeps the cat silent (a game,
// the shelf panel, a video or a full-screen window in front, the screen
// saver, or two of them at once), is seen once the last of them ends, and
// only once: at once where the hub hears of it (the game's end, the panel's
// closing, the full screen's end, waking), within a look else. The ring
// itself sounds and is felt at the timer's end. The meeting's minutes are
// worked out when it shows; its call link still works.
TEST_F(HubReactionsTest, WhatMustBeSeenIsSeenOnceWhatKeptTheCatSilentEnds)
{
    defaults->set(QStringLiteral("setting.away"), false); // the user is at the computer, busy
    defaults->set(QStringLiteral("setting.haptics"), true);
    constexpr double blocked = 120;
    // What keeps the cat silent in a case: the stores tell a text once a run.
    QString blocker;
    const struct {
        const char* name;
        std::function<void()> fire;
        QString seen;
        bool rings = false;
    } sources[]{
        {"a timer's end", [&] { hub->timers().start({QStringLiteral("Чай"), 5, 2}); },
         QStringLiteral("«дзынь! Чай»"), true},
        {"timers that ended while the app was closed",
         [&] { HubTimers::missed(*hub, {timer(QStringLiteral("Суп"), 600)}); },
         QStringLiteral("«без меня вышло время: «Суп»»")},
        {"a meeting warning",
         [&] {
             CalendarEvent meeting;
             meeting.title = QStringLiteral("Планёрка");
             meeting.start = time.now().addSecs(600);
             meeting.url = QUrl(QStringLiteral("https://meet.example.org/plan"));
             hub->calendar().onSoon(meeting);
         },
         // 600 s ahead when due, 480 s when shown.
         QStringLiteral("предложение «через 8 мин: Планёрка»")},
        {"a meeting warning without a link",
         [&] {
             CalendarEvent lunch;
             lunch.title = QStringLiteral("Обед");
             lunch.start = time.now().addSecs(600);
             hub->calendar().onSoon(lunch);
         },
         QStringLiteral("«через 8 мин: Обед»")},
        {"a storage notice",
         [&] { hub->notes().notices().tell(QStringLiteral("не могу сохранить заметки: ") + blocker); }, {}},
    };
    const double slid = TongueController::slideDuration + 2 * Speech::revealRetry;
    const struct {
        const char* name;
        QList<Gate> closed; // in this order
        QList<Gate> opened; // in this order, the last `blocked` seconds after the notice
        double within;      // seconds from the last end to the bubble faded in
    } cases[]{
        {"game", {Gate::game}, {Gate::game}, slid},
        {"panel", {Gate::shelfOpen}, {Gate::shelfOpen}, Speech::revealRetry},
        {"video", {Gate::quiet}, {Gate::quiet}, Speech::lookAgain},
        {"full screen", {Gate::tongueHidden}, {Gate::tongueHidden}, Speech::revealRetry},
        {"saver", {Gate::screensAsleep}, {Gate::screensAsleep}, Speech::revealRetry},
        {"saver over a full screen that outlasts it",
         {Gate::tongueHidden, Gate::screensAsleep},
         {Gate::screensAsleep, Gate::tongueHidden},
         Speech::revealRetry},
        {"full screen that ends under the saver",
         {Gate::tongueHidden, Gate::screensAsleep},
         {Gate::tongueHidden, Gate::screensAsleep},
         Speech::revealRetry},
        {"game that ends under the saver", {Gate::game, Gate::screensAsleep}, {Gate::game, Gate::screensAsleep}, slid},
        {"game that outlasts the saver", {Gate::game, Gate::screensAsleep}, {Gate::screensAsleep, Gate::game}, slid},
        {"video that outlasts the saver",
         {Gate::quiet, Gate::screensAsleep},
         {Gate::screensAsleep, Gate::quiet},
         Speech::lookAgain},
        // The saver closes the panel: nothing of it to outlast.
    };
    for (const auto& c : cases) {
        for (const auto& source : sources) {
            SCOPED_TRACE(testing::Message() << source.name << " behind " << c.name);
            settle();
            haptics.performed.clear();
            audio.clearPlays();
            blocker = QString::fromLatin1(c.name);
            for (Gate gate : c.closed)
                close(gate);
            source.fire();
            if (source.rings) {
                time.advance(6);
                EXPECT_TRUE(hub->timers().ringColor());
                EXPECT_TRUE(audio.played().contains(QStringLiteral("Glass.wav"))) << "the ring sounds at its time";
                EXPECT_EQ(haptics.performed.size(), 3u) << "and is felt";
            }
            const double fired = time.uptime();
            for (qsizetype i = 0; i < c.opened.size(); ++i) {
                time.advance(fired + blocked * double(i + 1) / double(c.opened.size()) - time.uptime());
                EXPECT_TRUE(said().isEmpty()) << said().join(QLatin1Char('|')).toStdString();
                open(c.opened[i]);
            }
            const double opened = time.uptime();
            while (said().isEmpty() && time.uptime() - opened < 10)
                time.advance(0.05);
            const QString seen = source.seen.isEmpty()
                                     ? QStringLiteral("«не могу сохранить заметки: %1»").arg(blocker)
                                     : source.seen;
            EXPECT_EQ(said(), QStringList{seen});
            EXPECT_LE(time.uptime() - opened, c.within + 0.06);
            Speech& speech = *hub->speech();
            if (!speech.ui().buttons().isEmpty()) {
                speech.ui().onButton(0);
                EXPECT_EQ(workspace.opened.size(), 1) << "the call link opens";
                workspace.opened.clear();
            }
            hub->timers().silence();
            time.advance(Speech::lookAgain * 5 + Speech::shownFor);
            EXPECT_EQ(said().count(seen), 1) << "once: " << said().join(QLatin1Char('|')).toStdString();
        }
    }
}

// What hides the cat is one set of blockers counted together: the screens
// asleep (sleep or the saver), the session locked, a full-screen window, a
// game and the open panel, begun and ended in any order, overlapping. What
// must be seen (a timer's line, a meeting's offer) shows only once none
// holds: nothing while any is left, at once as the last ends, and once; one
// on screen as the first begins goes at once and is told again then, the
// offer in the minutes left by then.
TEST_F(HubReactionsTest, WhatMustBeSeenWaitsForTheLastBlockerWhateverTheOverlap)
{
    defaults->set(QStringLiteral("setting.away"), false); // the user comes and goes, not away for long
    const QString chai = QStringLiteral("Чай");
    const QString plan = QStringLiteral("Планёрка");
    const auto offered = [](qsizetype minutes) {
        return QStringLiteral("предложение «через %1 мин: Планёрка»").arg(minutes);
    };
    const double slid = TongueController::slideDuration + 2 * Speech::revealRetry;
    constexpr double apart = 60; // between one end and the next
    using enum Gate;
    const struct {
        const char* name;
        QList<Gate> closed; // in this order, a second apart
        QList<Gate> opened; // in this order, a minute apart
        bool onScreen;      // the notice shows as the first begins
        double within;      // seconds from the last end to the notice faded in
    } cases[]{
        // A laptop's lid closed on a locked session, woken at the lock screen.
        {"lock, sleep; woken, then unlocked", {locked, screensAsleep}, {screensAsleep, locked}, false,
         Speech::revealRetry},
        {"lock, sleep; unlocked, then woken", {locked, screensAsleep}, {locked, screensAsleep}, false,
         Speech::revealRetry},
        // The saver ending under the lock dialog, the usual way a lock screen wakes.
        {"saver, lock; the saver ends first", {screensAsleep, locked}, {screensAsleep, locked}, false,
         Speech::revealRetry},
        {"saver, lock; unlocked under the saver", {screensAsleep, locked}, {locked, screensAsleep}, false,
         Speech::revealRetry},
        {"lock, saver over a notice on screen", {locked, screensAsleep}, {screensAsleep, locked}, true,
         Speech::revealRetry},
        {"full screen over a notice on screen", {tongueHidden}, {tongueHidden}, true, Speech::revealRetry},
        {"a game over a notice on screen", {game}, {game}, true, slid},
        {"the panel over a notice on screen", {shelfOpen}, {shelfOpen}, true, Speech::revealRetry},
        {"a game, full screen; the full screen ends first", {game, tongueHidden}, {tongueHidden, game}, false,
         slid},
        {"a game, full screen; the game ends first", {game, tongueHidden}, {game, tongueHidden}, false,
         Speech::revealRetry},
        // The saver closes the panel: nothing of it to outlast.
        {"the panel, the saver", {shelfOpen, screensAsleep}, {screensAsleep}, false, Speech::revealRetry},
        {"the panel over a notice, the saver", {shelfOpen, screensAsleep}, {screensAsleep}, true,
         Speech::revealRetry},
        {"full screen, lock; unlocked first", {tongueHidden, locked}, {locked, tongueHidden}, false,
         Speech::revealRetry},
        {"full screen, lock; the full screen ends under the lock", {tongueHidden, locked},
         {tongueHidden, locked}, false, Speech::revealRetry},
    };
    const struct {
        const char* name;
        QString word; // in every line of its
        std::function<void()> fire;
        // What is seen after the ends, `opened` of them.
        std::function<QString(qsizetype)> again;
        QString first; // what is seen of it on screen before
    } notices[]{
        {"a timer's line", chai, [&] { HubTimers::done(*hub, {timer(chai, 180)}); },
         [](qsizetype) { return QStringLiteral("«дзынь! Чай»"); }, QStringLiteral("«дзынь! Чай»")},
        {"a meeting's offer", plan,
         [&] {
             CalendarEvent call;
             call.title = plan;
             call.start = time.now().addSecs(600);
             call.url = QUrl(QStringLiteral("https://meet.example.org/plan"));
             hub->calendar().onSoon(call);
         },
         // 600 s ahead when due, a minute less for each end.
         [&](qsizetype ends) { return offered(10 - ends); }, offered(10)},
    };
    for (const auto& c : cases) {
        for (const auto& notice : notices) {
            SCOPED_TRACE(testing::Message() << notice.name << ": " << c.name);
            settle();
            Speech& speech = *hub->speech();
            const auto seen = [&] { return said().filter(notice.word); };
            QStringList expected;
            if (c.onScreen) {
                notice.fire();
                time.advance(0.5);
                ASSERT_EQ(seen(), QStringList{notice.first}) << "on screen as the first blocker begins";
                ASSERT_TRUE(speech.shown());
                expected.append(notice.first);
            }
            for (Gate gate : c.closed) {
                close(gate);
                EXPECT_FALSE(speech.shown()) << "gone as " << caseName(gate) << " began";
                time.advance(1);
            }
            if (!c.onScreen)
                notice.fire();
            const double fired = time.uptime();
            for (qsizetype i = 0; i < c.opened.size(); ++i) {
                time.advance(fired + apart * double(i + 1) - time.uptime());
                EXPECT_EQ(seen(), expected) << "nothing while a blocker holds, before " << caseName(c.opened[i])
                                            << " ends: " << said().join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(speech.shown());
                open(c.opened[i]);
            }
            const double ended = time.uptime();
            while (seen().size() == expected.size() && time.uptime() - ended < 10)
                time.advance(0.05);
            EXPECT_LE(time.uptime() - ended, c.within + 0.06) << "at once as the last ends";
            expected.append(notice.again(c.opened.size()));
            EXPECT_EQ(seen(), expected);
            EXPECT_TRUE(speech.shown());
            if (!speech.ui().buttons().isEmpty())
                speech.ui().onButton(1);
            hub->timers().silence();
            time.advance(Speech::offerWait + Speech::lookAgain * 5);
            EXPECT_EQ(seen(), expected) << "once: " << said().join(QLatin1Char('|')).toStdString();
        }
    }
}

// What the screen saver, a lock or sleep cuts short on screen is seen again
// once the screen is seen again, and only then: a timer's line and a store's
// notice as they were, a meeting's offer (shown for 20 s, time enough for
// the saver of a user gone idle) or warning with its minutes worked out at
// the wake, given up past the meeting's grace with a word that it was
// missed. What had had its time, or was answered, is not shown again.
TEST_F(HubReactionsTest, WhatTheSaverCutsShortIsSeenAgainOnWakingAndNothingElse)
{
    const QString tea = QStringLiteral("«дзынь! Чай»");
    const QString full = QStringLiteral("не могу сохранить заметки: диск заполнен");
    const QString notice = u'«' + full + u'»';
    const auto offered = [](int minutes) {
        return QStringLiteral("предложение «через %1 мин: Планёрка»").arg(minutes);
    };
    const auto told = [](int minutes) { return QStringLiteral("«через %1 мин: Обед»").arg(minutes); };
    // Asleep past the meeting's grace: that it was missed, once, on waking.
    const auto missed = [](const QString& title) { return QStringLiteral("«пропущена встреча: %1»").arg(title); };
    const QString chai = QStringLiteral("Чай");
    const QString notes = QStringLiteral("заметки");
    const QString plan = QStringLiteral("Планёрка");
    const auto ring = [&] { HubTimers::done(*hub, {timer(chai, 180)}); };
    const auto store = [&] { hub->notes().notices().tell(full); };
    // 600 s ahead when it is first offered.
    const auto meeting = [&] {
        CalendarEvent call;
        call.title = plan;
        call.start = time.now().addSecs(600);
        call.url = QUrl(QStringLiteral("https://meet.example.org/plan"));
        hub->calendar().onSoon(call);
    };
    const QString obed = QStringLiteral("Обед");
    const auto lunch = [&] {
        CalendarEvent linkless;
        linkless.title = obed;
        linkless.start = time.now().addSecs(600);
        hub->calendar().onSoon(linkless);
    };
    const double lineDone = Speech::shownFor + Speech::fadeOut + 0.1;
    const double lastSecond = Speech::offerWait - 1;
    const double offerDone = Speech::offerWait + Speech::fadeOut + 0.1;
    const double pastMeeting = 600 + HubReactions::meetingGrace;
    const struct {
        const char* name;
        std::function<void()> fire;
        QString word;      // what the lines of this case name
        double saverAfter; // seconds after it was first seen
        QStringList seen;  // the lines naming `word`, in order
        double asleep = 120;
        bool lock = false;          // the session locks rather than the saver starting
        std::optional<int> pressed{}; // a button, a second before the saver
        bool givenUp = false;
    } cases[]{
        {"a timer's line", ring, chai, 1, {tea, tea}},
        {"a timer's line that had its time", ring, chai, lineDone, {tea}},
        {"a store's notice", store, notes, 1, {notice, notice}},
        {"an offer, the saver at once", meeting, plan, 1, {offered(10), offered(8)}},
        {"an offer, the saver in its last second", meeting, plan, lastSecond, {offered(10), offered(8)}},
        {"an offer, the session locked", meeting, plan, 5, {offered(10), offered(6)}, 240, true},
        {"an offer, asleep past the meeting", meeting, plan, 5, {offered(10), missed(plan)}, pastMeeting, false, {},
         true},
        {"an offer answered «Ок»", meeting, plan, 5, {offered(10)}, 120, false, 1},
        {"an offer that had its time", meeting, plan, offerDone, {offered(10)}},
        {"a warning without a link", lunch, obed, 1, {told(10), told(8)}, 120, false, {}, false},
        {"a warning without a link, asleep past the meeting", lunch, obed, 1, {told(10), missed(obed)}, pastMeeting,
         false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        idle.touch();
        c.fire();
        time.advance(0.01);
        ASSERT_EQ(said(), c.seen.mid(0, 1)) << "seen at once";
        Speech& speech = *hub->speech();
        time.advance(c.saverAfter - 1.01);
        if (c.pressed)
            speech.ui().onButton(*c.pressed);
        time.advance(1);
        // The user went idle: the saver starts, or the session is locked.
        if (c.lock)
            Q_EMIT session.sessionDidResignActive();
        else
            Q_EMIT session.screensDidSleep();
        EXPECT_FALSE(speech.shown());
        time.advance(c.asleep);
        EXPECT_EQ(said().filter(c.word), c.seen.mid(0, 1)) << "nothing on the sleeping screen";
        idle.touch();
        if (c.lock)
            Q_EMIT session.sessionDidBecomeActive();
        else
            Q_EMIT session.screensDidWake();
        time.advance(Speech::revealRetry);
        EXPECT_EQ(said().filter(c.word), c.seen.mid(0, 2)) << "at once on waking";
        if (c.seen.size() > 1) {
            EXPECT_TRUE(speech.shown());
            EXPECT_TRUE(c.seen.last().contains(speech.ui().text())) << speech.ui().text().toStdString();
        }
        if (!speech.ui().buttons().isEmpty() && speech.shown()) {
            speech.ui().onButton(0);
            EXPECT_EQ(workspace.opened.size(), 1) << "the call link opens";
            workspace.opened.clear();
        }
        time.advance(Speech::offerWait + Speech::lookAgain * 5);
        EXPECT_EQ(said().filter(c.word), c.seen) << "once: " << said().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.lines(QStringLiteral("calendar")).size(), c.givenUp ? 1 : 0);
    }
}

// A meeting warning without a link that waits in speech's line (behind a
// timer's line still on screen as a game starts, the panel opens, a full
// screen comes to the front or the saver starts) is told in the minutes of
// its telling, or, the meeting past its grace by then, given up (the log
// says so) with a word that it was missed.
TEST_F(HubReactionsTest, AWarningWithoutALinkThatWaitedIsToldInTheMinutesOfItsTelling)
{
    defaults->set(QStringLiteral("setting.away"), false); // the user is at the computer, busy
    const QString giveUp = QStringLiteral("предупреждение о встрече не показано: кот так и не смог сказать");
    const struct {
        const char* name;
        double hidden; // seconds from the warning's falling due; the meeting starts at 600
        QString told;
        bool givenUp = false;
    } spans[]{
        {"two minutes", 120, QStringLiteral("«через 8 мин: Обед»")},
        {"into the meeting", 630, QStringLiteral("«начинается: Обед»")},
        {"past the grace", 600 + HubReactions::meetingGrace + 1, QStringLiteral("«пропущена встреча: Обед»"), true},
    };
    for (Gate gate : {Gate::game, Gate::shelfOpen, Gate::tongueHidden, Gate::screensAsleep}) {
        for (const auto& span : spans) {
            SCOPED_TRACE(testing::Message() << span.name << " behind " << caseName(gate));
            settle();
            HubTimers::done(*hub, {timer(QStringLiteral("Чай"), 180)});
            CalendarEvent lunch;
            lunch.title = QStringLiteral("Обед");
            lunch.start = time.now().addSecs(600);
            hub->calendar().onSoon(lunch);
            time.advance(1);
            ASSERT_EQ(said(), QStringList{QStringLiteral("«дзынь! Чай»")})
                << "the warning waits behind the ring";
            close(gate);
            time.advance(span.hidden - 1);
            open(gate);
            time.advance(Speech::shownFor + Speech::lookAgain + 2);
            EXPECT_EQ(said().filter(lunch.title), QStringList{span.told})
                << said().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(log.lines(QStringLiteral("calendar")), span.givenUp ? QStringList{giveUp} : QStringList{});
        }
    }
}

// Every timer that ends is named: ten ending in the same second, and eleven
// ending 2 s apart while the shelf panel is open, each in one bubble that
// names as many as it shows and counts the rest.
TEST_F(HubReactionsTest, EveryTimerThatEndsIsToldInOneBubbleThatCountsWhatItCannotName)
{
    const struct {
        const char* name;
        int timers;
        int apart; // seconds between their ends
        bool panelOpen;
    } cases[]{
        {"ten in one second", 10, 0, false},
        {"eleven behind the panel", 11, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        if (c.panelOpen)
            close(Gate::shelfOpen);
        QStringList names;
        for (int i = 1; i <= c.timers; ++i) {
            names << QStringLiteral("ТАЙМЕР-%1").arg(i, 2, 10, QLatin1Char('0'));
            hub->timers().start({names.last(), 10 + (i - 1) * c.apart, i % 8});
        }
        time.advance(10 + c.timers * c.apart + 1);
        if (c.panelOpen) {
            EXPECT_TRUE(said().isEmpty());
            open(Gate::shelfOpen);
            time.advance(1);
        }
        const QString text = HubTimers::ringText(names);
        EXPECT_EQ(said(), QStringList{QStringLiteral("«") + text + QStringLiteral("»")});
        EXPECT_TRUE(text.startsWith(QStringLiteral("дзынь! ТАЙМЕР-01, ТАЙМЕР-02"))) << text.toStdString();
        const int named = int(text.count(QStringLiteral("ТАЙМЕР")));
        EXPECT_TRUE(text.endsWith(QStringLiteral(" и ещё %1").arg(c.timers - named))) << text.toStdString();
        EXPECT_EQ(hub->speech()->ui().text(), text) << "shown whole";
        EXPECT_LE(textWidth(text, BubbleStyle::happy) + look(BubbleStyle::happy).widthAllowance, Speech::maxWidth);
        hub->timers().silence();
    }
}

TEST_F(HubReactionsTest, ATuckedTongueComesOutForAMeetingAndAPickedColour)
{
    hub->tongue()->setMode(TongueMode::automatic);
    CalendarEvent call;
    call.title = QStringLiteral("Планёрка");
    call.url = QUrl(QStringLiteral("https://meet.example.org/abc"));
    CalendarEvent lunch;
    lunch.title = QStringLiteral("Обед");
    const struct {
        const char* name;
        std::function<void()> fire;
        QString line;
    } cases[] = {
        {"meeting offer",
         [&] {
             call.start = time.now().addSecs(300);
             hub->calendar().onSoon(call);
         },
         QStringLiteral("предложение «через 5 мин: Планёрка»")},
        {"meeting bubble",
         [&] {
             lunch.start = time.now().addSecs(300);
             hub->calendar().onSoon(lunch);
         },
         QStringLiteral("«через 5 мин: Обед»")},
        {"colour", [&] { hub->colorPick().onPicked(QStringLiteral("#1E90FF")); },
         QStringLiteral("«#1E90FF — в буфере»")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        // Past the last case's offer, which keeps the tongue out while it waits.
        for (int i = 0; i < 300 && !hub->tongue()->collapsed(); ++i)
            time.advance(0.1);
        ASSERT_TRUE(hub->tongue()->collapsed());
        ASSERT_TRUE(hub->quiet()) << "tucked away, the cat counts as quiet";
        log.clear();
        c.fire();
        time.advance(0.5);
        EXPECT_FALSE(hub->tongue()->collapsed());
        EXPECT_EQ(said(), QStringList{c.line});
        EXPECT_TRUE(hub->speech()->panel().isVisible());
    }
}

TEST_F(HubReactionsTest, TheTongueStaysOutUnderAnOfferAndTucksAwayOnceItHasGone)
{
    hub->tongue()->setMode(TongueMode::automatic);
    CalendarEvent call;
    call.title = QStringLiteral("Планёрка");
    call.url = QUrl(QStringLiteral("https://meet.example.org/abc"));
    call.start = time.now().addSecs(300);
    hub->calendar().onSoon(call);
    time.advance(Speech::offerWait - 1);
    EXPECT_TRUE(hub->speech()->shown());
    EXPECT_FALSE(hub->tongue()->collapsed()) << "the offer hangs from the tongue while it waits";
    EXPECT_FALSE(hub->tongue()->animating());

    hub->speech()->ui().onButton(1);
    time.advance(Speech::fadeOut + TongueController::hideDelay - 0.1);
    EXPECT_FALSE(hub->speech()->shown());
    EXPECT_FALSE(hub->tongue()->animating()) << "the delay counts from the bubble's going";
    time.advance(0.1 + TongueController::slideDuration + 0.1);
    EXPECT_TRUE(hub->tongue()->collapsed());
}

TEST_F(HubReactionsTest, AMeetingWarningNeverShownIsLogged)
{
    CalendarEvent meeting;
    meeting.title = QStringLiteral("Планёрка");
    meeting.start = time.now().addSecs(600);
    defaults->set(QStringLiteral("setting.away"), false); // watching the video, not away
    close(Gate::quiet);
    hub->calendar().onSoon(meeting);
    time.advance(600 + HubReactions::meetingGrace - 1);
    EXPECT_TRUE(log.lines(QStringLiteral("calendar")).isEmpty()) << "still waiting";
    time.advance(Speech::lookAgain + 1);
    EXPECT_TRUE(said().isEmpty());
    EXPECT_EQ(log.lines(QStringLiteral("calendar")),
              QStringList{QStringLiteral("предупреждение о встрече не показано: кот так и не смог сказать")});
}

TEST_F(HubReactionsTest, ALevelUpIsFeltAndSaidAtHome)
{
    defaults->set(QStringLiteral("setting.haptics"), true);
    hub->training().onLevelUp(2, {Trick::paw});
    EXPECT_TRUE(haptics.performed.isEmpty()) << "after the tongue";
    time.advance(0.01);
    EXPECT_EQ(haptics.performed, QList<HapticPattern>{HapticPattern::levelChange});
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::happy});
    EXPECT_EQ(said(), QStringList{QStringLiteral("«уровень 2! выучил «Дай лапу»»")});
}

TEST_F(HubReactionsTest, ARingIsFeltThreeTimesWhateverTheGates)
{
    defaults->set(QStringLiteral("setting.haptics"), true);
    close(Gate::screensAsleep);
    HubTimers::done(*hub, {timer(QStringLiteral("чай"), 180)});
    time.advance(0.01);
    EXPECT_EQ(haptics.performed.size(), 1);
    time.advance(0.3);
    EXPECT_EQ(haptics.performed.size(), 2);
    time.advance(0.3);
    EXPECT_EQ(haptics.performed,
              QList<HapticPattern>(3, HapticPattern::levelChange));
    EXPECT_FALSE(answered()) << "no bubble while the screens sleep";

    // A tick due after the switch went off is not felt.
    open(Gate::screensAsleep);
    haptics.performed.clear();
    HubTimers::done(*hub, {timer(CatTimer::label(300), 300)});
    time.advance(0.1);
    defaults->set(QStringLiteral("setting.haptics"), false);
    time.advance(1);
    EXPECT_EQ(haptics.performed.size(), 1);
}

TEST_F(HubReactionsTest, APickedColourIsShownAtHomeAndTheHeatInAThought)
{
    hub->colorPick().onPicked(QStringLiteral("#1E90FF"));
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::notice});
    time.advance(0.01);
    EXPECT_EQ(said(), QStringList{QStringLiteral("«#1E90FF — в буфере»")});

    settle();
    random.pushInteger(0, 0, 2);
    hub->stats().onHot();
    EXPECT_EQ(events, QList<CatEventKind>{CatEventKind::tired});
    time.advance(0.01);
    EXPECT_EQ(said(), QStringList{QStringLiteral("«жарко… комп пыхтит»")});
    EXPECT_EQ(hub->speech()->ui().style(), BubbleStyle::think);
}

TEST_F(HubReactionsTest, ATipIsSpentOnlyWhenTheCatCanBeHeard)
{
    std::unique_ptr<CatTips> tips = HubTips::makeTips(*hub, servicesAt(time));
    EXPECT_TRUE(tips->canSay());
    const struct {
        Gate gate;
        QString switchKey;
    } gates[] = {
        {Gate::switchOff, QStringLiteral("setting.speech")}, {Gate::shelfOpen, {}}, {Gate::tongueHidden, {}},
        {Gate::screensAsleep, {}}, {Gate::game, {}}, {Gate::quiet, {}}, {Gate::catOut, {}},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(caseName(g.gate));
        close(g.gate, g.switchKey);
        EXPECT_FALSE(tips->canSay());
        open(g.gate, g.switchKey);
        for (int i = 0; i < 100 && !hub->brain().isCalmAtHome(); ++i)
            time.advance(0.1);
        EXPECT_TRUE(tips->canSay());
    }
    hub->brain().send(CatEvent::plain(CatEventKind::happy));
    EXPECT_FALSE(tips->canSay()) << "a busy cat";

    settle();
    tips->say(QStringLiteral("правый клик по мне — трюки"));
    time.advance(0.01);
    EXPECT_EQ(said(), QStringList{QStringLiteral("«кстати, правый клик по мне — трюки»")});
    EXPECT_EQ(hub->speech()->ui().style(), BubbleStyle::think);

    hub.reset();
    EXPECT_FALSE(tips->canSay());
}

TEST_F(HubReactionsTest, ReactionsOutlivingTheHubDoNothing)
{
    defaults->set(QStringLiteral("setting.haptics"), true);
    const auto onEvent = hub->systemWatcher().onEvent;
    const auto onSoon = hub->calendar().onSoon;
    CalendarEvent meeting;
    meeting.title = QStringLiteral("Планёрка");
    meeting.start = time.now().addSecs(300);
    // What the same calls leave behind while the hub lives: a line said and a pulse felt.
    onEvent(SystemEvent::charging());
    onSoon(meeting);
    time.advance(1);
    ASSERT_FALSE(said().isEmpty());
    ASSERT_FALSE(haptics.performed.isEmpty());

    settle();
    haptics.performed.clear();
    HubReactions::networkChanged(*hub, true);
    hub.reset();
    log.clear();
    onEvent(SystemEvent::charging());
    onSoon(meeting);
    time.advance(Speech::gap + 1);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(haptics.performed.isEmpty());
}

} // namespace
