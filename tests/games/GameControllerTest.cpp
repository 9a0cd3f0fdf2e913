/*
 * Drives the game controller from opening a game to the clean-up after it, with clock, chance,
 * screens, sound and compositor in the tests' hands. Games are made as FakeGame objects that
 * record the inputs, steps and renders they get; one test plays the real chase instead. Tests walk
 * through countdown, playing and over by counting ticks, send Qt events to the panel, and then
 * read the session, the recorded inputs and the cues played. The fixture's helpers need an open
 * game, so open or playFrom comes before them.
 */
#include "FakeGame.h"
#include "support/QtPrint.h"

#include "expression/sound/GameAudio.h"
#include "games/engine/GameController.h"
#include "games/engine/GamePanel.h"
#include "games/engine/GameSession.h"
#include "games/engine/PixelFrameView.h"
#include "games/overlay/GameOverlayView.h"
#include "games/overlay/ResultCardView.h"
#include "games/play/ChaseGame.h"
#include "games/kinds/GameStats.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/PlainButton.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeCompositor.h"
#include "support/FakeHaptics.h"
#include "support/FakeScreens.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Phase = GameSession::Phase;

// Counts the events that reach an object past the application's filters.
class Arrivals : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The second press of a double click is an event type of its own and is not counted here.
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// Opens games on one controller and records what it plays and reports. The services are declared
// before the controller built from them, so they are constructed earlier and outlive it.
class GameControllerTest : public ::testing::Test {
protected:
    VirtualTime time;
    ScopedDefaults defaults; // the cat's wardrobe settings
    ScriptedRandom random{std::initializer_list<double>{}, 7}; // nothing scripted: seeded draws
    Defaults store;
    GameStats stats{store};
    FakeScreens screens;
    FakeAudioOutput output;
    GameAudio gameAudio{output, time};
    FakeHaptics haptics;
    FakeCompositor compositor;
    GameController controller{time, time, random, screens, stats, gameAudio, haptics, compositor};

    QStringList cues;  // "g_beep@0.02": the cue and when it played, in seconds since play()
    QStringList music; // the tracks started
    // How many of the output's plays listen() has already sorted, so that each is taken once.
    std::size_t heard = 0;
    QStringList calls; // onStart, onEnd, clean-up
    // Starts as true, so a false value proves that onStart ran and found no visible window.
    bool visibleAtStart = true;
    double openedAt = 0;
    // Copied into a game when it is made. Changing it later leaves the running game alone, which
    // is why some tests set onUpdate on the game itself.
    std::function<void(FakeGame&)> script; // given to every game made
    // Like script, this and pageGames must be set before the game is opened.
    bool pixelGames = false;
    bool pageGames = false;

    void SetUp() override
    {
        // The offscreen platform's screen, with a 32-point top panel: the notch at its top centre.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        screens.set({FakeScreens::plain(QStringLiteral("offscreen"),
                                        {0, 0, double(screen.width()), double(screen.height())}, 32)});
        controller.makeGame = [this](GameKind) {
            auto game = std::make_unique<FakeGame>();
            game->onUpdate = script;
            game->pixelLayer = pixelGames;
            game->page = pageGames;
            game->pixelRect = QRectF(40, 30, 400, 240);
            return game;
        };
        // The controller already exists at this point, so games get these looks only if the
        // wardrobe is read after its construction.
        defaults->set(QStringLiteral("setting.skin"), QStringLiteral("gray"));
        defaults->set(QStringLiteral("setting.hat"), QStringLiteral("crown"));
        defaults->set(QStringLiteral("setting.neck"), QStringLiteral("collar"));
        controller.onStart = [this] {
            calls << QStringLiteral("start");
            visibleAtStart = controller.window() && controller.window()->isVisible();
        };
        controller.onEnd = [this] { calls << QStringLiteral("end"); };
        controller.onCleanUp = [this](CatSkin skin, CatHat hat) {
            calls << QStringLiteral("clean-up ") + rawValue(skin) + u' ' + rawValue(hat);
        };
        // Submitted scores can report coins and training. No test here looks at them, so these
        // handlers do nothing.
        stats.onMedalCoins = [](int, const QString&) {};
        stats.onTraining = [](int) {};
    }

    // Objects given to deleteLater wait for an event loop to remove them. Delivering those
    // deletions here removes them while the fixture's members still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Sorts what the game audio played since the last look into cues and music.
    void listen()
    {
        for (; heard < output.plays().size(); ++heard) {
            // Drops the four characters of the ending: "g_beep.wav" becomes "g_beep".
            const QString name = output.plays()[heard].fileName.chopped(4);
            if (name.startsWith(QStringLiteral("music_")))
                music << name;
            else
                cues << QStringLiteral("%1@%2").arg(name).arg(time.uptime() - openedAt, 0, 'f', 2);
        }
    }
    void open(GameKind kind)
    {
        // Taken before play, so that what sounds during the opening is stamped 0.00. A restart by
        // key or button does not pass through here, and its cue times go on from the last open.
        openedAt = time.uptime();
        controller.play(kind);
        listen();
    }
    // The cast is unchecked and relies on makeGame having made a FakeGame. The reference belongs
    // to the current session's game, so fetch it again after a restart.
    FakeGame& game() { return static_cast<FakeGame&>(controller.session()->game()); }
    const Phase& phase() { return controller.session()->phase(); }
    void ticks(int n)
    {
        // Listening after every single tick stamps each cue with its own tick's time. Listening
        // once at the end would give them all the last one's.
        for (int i = 0; i < n; ++i) {
            time.advance(GameController::tickInterval);
            listen();
        }
    }
    // Through the countdown: 2.4 s is 144 ticks, the last one switches to play.
    void playFrom(GameKind kind)
    {
        open(kind);
        ticks(144);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_EQ(phase().kind, Phase::playing);
    }
    QWidget* panel() { return controller.window(); }
    void key(QEvent::Type type, int qtKey, const QString& text = {}, bool repeat = false,
             quint32 scanCode = 0)
    {
        // The scan code carries the X11 key code. With 0 the key is known by its Qt key alone.
        QKeyEvent event(type, qtKey, Qt::NoModifier, scanCode, 0, 0, text, repeat);
        // Sent, not posted: the handlers have run by the time this returns, so listen() hears what
        // the key caused.
        QApplication::sendEvent(panel(), &event);
        listen();
    }
    void press(int qtKey, const QString& text = {}, bool repeat = false)
    {
        key(QEvent::KeyPress, qtKey, text, repeat);
    }
    // The input of the next tick's update.
    GameInput nextInput()
    {
        // Guards against a tick that runs no update, after which the last input would be an old
        // one. It is an EXPECT because ASSERT cannot be used in a function that returns a value.
        const std::size_t before = game().inputs.size();
        ticks(1);
        EXPECT_EQ(game().inputs.size(), before + 1);
        return game().inputs.back();
    }
    void click(QEvent::Type type, Qt::MouseButton button)
    {
        QMouseEvent event(type, QPointF(5, 5), panel()->mapToGlobal(QPointF(5, 5)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(panel(), &event);
    }
    void endWith(int score)
    {
        // Replaces whatever the game's update did. The ending tick is itself an update, so it adds
        // one to the game's steps.
        game().onUpdate = [score](FakeGame& g) {
            g.score = score;
            g.over = true;
        };
        ticks(1);
        ASSERT_EQ(phase().kind, Phase::over);
    }
};

} // namespace

TEST_F(GameControllerTest, OpensTheGameFullScreenInFrontWithTheKeyboard)
{
    open(GameKind::fish);
    ASSERT_TRUE(controller.window());
    EXPECT_EQ(calls, QStringList{"start"});
    EXPECT_FALSE(visibleAtStart);
    QWidget* w = panel();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(OverlayWindow::level(*w->windowHandle()), WindowLevel::game) << "over the notch panel";
    EXPECT_EQ(w->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCoreApplication::processEvents(); // the window system reports the activation
    EXPECT_TRUE(w->isActiveWindow());
    EXPECT_TRUE(w->hasFocus());
    EXPECT_TRUE(controller.cursorHidden());
    // The pointer is null when no override cursor is set, so this must hold before the shape is
    // read.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(music, QStringList{"music_fish"});
    EXPECT_TRUE(gameAudio.musicPath().endsWith(QStringLiteral("music_fish.wav")));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(game().screen, QSizeF(screen.size()));
    // The notch is 200 wide and centred: on a screen 800 wide it spans 300 to 500.
    EXPECT_EQ(game().notch, QRectF(screen.width() / 2.0 - 100, 0, 200, 32));
    EXPECT_EQ(game().skin, CatSkin::gray);
    EXPECT_EQ(game().hat, CatHat::crown);
    EXPECT_EQ(game().neck, CatNeck::collar);
    EXPECT_EQ(game().cats, &controller.cats());
    EXPECT_EQ(game().setups, 1);
    // Drawn once before any tick and after setup, so the panel has a picture as soon as it opens.
    EXPECT_EQ(game().renders, 1);
    EXPECT_EQ(game().rendersBeforeSetup, 0);
    EXPECT_EQ(phase(), Phase::startCountdown(2.4));
    EXPECT_TRUE(calls.filter(QStringLiteral("end")).isEmpty());
}

TEST_F(GameControllerTest, OpensNothingForALockedLevelNoScreenOrNoGame)
{
    controller.play(GameKind::city2);
    EXPECT_FALSE(controller.window());
    // The second level stays locked until the first has a good enough record; 300 is enough.
    stats.submit(GameKind::city, 300);
    controller.play(GameKind::city2);
    EXPECT_TRUE(controller.window());
    controller.stop();

    // Drops the start and end of the level just played, so that the last check sees only what the
    // failed openings reported.
    calls.clear();
    const QList<ScreenInfo> present = screens.screens();
    screens.set({});
    controller.play(GameKind::chase);
    EXPECT_FALSE(controller.window());

    screens.set(present);
    // A factory may return null. The controller must then leave no window and no hidden cursor
    // behind.
    controller.makeGame = [](GameKind) { return nullptr; };
    controller.play(GameKind::chase);
    EXPECT_FALSE(controller.window());
    EXPECT_FALSE(controller.cursorHidden());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(GameControllerTest, CountsDownWithBeepsThenGoesWithoutUpdating)
{
    open(GameKind::fish);
    ticks(143);
    EXPECT_EQ(phase().kind, Phase::countdown);
    EXPECT_TRUE(game().inputs.empty());
    // One render at the opening and one for each of the 143 ticks. The session's frame count
    // leaves out the opening one.
    EXPECT_EQ(game().renders, 1 + 143);
    EXPECT_EQ(controller.session()->frame(), 143);
    ticks(1);
    EXPECT_EQ(phase().kind, Phase::playing);
    EXPECT_TRUE(game().inputs.empty()); // not even on the tick that starts play
    // The first tick comes at 1/60 s, shown as 0.02. The next beeps fall when 2 s and 1 s of the
    // 2.4 s remain, at 0.40 and 1.40.
    EXPECT_EQ(cues, (QStringList{"g_beep@0.02", "g_beep@0.40", "g_beep@1.40", "g_go@2.40"}));
    ticks(1);
    ASSERT_EQ(game().steps.size(), 1u);
    EXPECT_NEAR(game().steps[0], 1.0 / 60, 1e-9);
}

TEST_F(GameControllerTest, InputDuringTheCountdownNeverReachesTheGame)
{
    open(GameKind::typing);
    ticks(10);
    // Pressed and not released, so it is still down when play begins.
    key(QEvent::KeyPress, Qt::Key_Left, {}, false);
    press(Qt::Key_A, QStringLiteral("a"));
    QTest::mouseClick(panel(), Qt::LeftButton);
    // With the 10 ticks before, this makes the 144 that end the countdown.
    ticks(134);
    const GameInput input = nextInput();
    // Held keys tell what is down now and so survive the countdown. Presses, characters,
    // directions and clicks are single events, and those made before play are dropped.
    EXPECT_TRUE(input.held.contains(KeyCode::leftArrow));
    EXPECT_FALSE(input.pressed.contains(KeyCode::leftArrow));
    EXPECT_TRUE(input.chars.isEmpty());
    EXPECT_TRUE(input.dirs.empty());
    EXPECT_EQ(input.clicks, 0);
}

// A game opening on a page that waits for a key (the platformer's comic)
// has no countdown before it: the key the page asks for, pressed at once,
// reaches it. It used to be swallowed for 2.4 s by a countdown nobody saw.
TEST_F(GameControllerTest, APageWaitingForAKeyTakesItAtOnce)
{
    pixelGames = true;
    pageGames = true;
    open(GameKind::city);
    ticks(1);
    EXPECT_EQ(phase().kind, Phase::playing);
    ticks(11);
    press(Qt::Key_Space, QStringLiteral(" "));
    const GameInput input = nextInput();
    EXPECT_TRUE(input.pressed.contains(KeyCode::space));
    // The key arrives after 1 + 11 + 1 = 13 ticks, about 0.217 s, far less than the 2.4 s of a
    // countdown.
    EXPECT_LT(time.uptime() - openedAt, 0.25);
    EXPECT_TRUE(cues.isEmpty()) << cues.join(u' ').toStdString(); // no beeps for a countdown not run
}

TEST_F(GameControllerTest, KeysBecomeDirectionsCharactersAndClicksByGame)
{
    struct Case {
        GameKind kind;
        int qtKey;
        const char* text;
        // The X11 key code names the place on the keyboard: 25, 38, 39 and 40 are the W, A, S and
        // D keys in any layout.
        quint32 scanCode;
        // Directions run clockwise from up: 0 up, 1 right, 2 down, 3 left.
        std::vector<int> dirs;
        const char* chars;
        int clicks;
    };
    // What a key means depends on the game. In the runner, space and up each make a click, and up
    // gives its direction as well. The snake turns W, A, S and D into directions and gives no
    // characters, not even for Q.
    const std::vector<Case> cases{
        {GameKind::typing, Qt::Key_A, "a", 0, {}, "a", 0},
        {GameKind::typing, Qt::Key_Up, "", 0, {0}, "", 0},
        {GameKind::chase, Qt::Key_Right, "", 0, {1}, "", 0},
        {GameKind::fish, Qt::Key_Q, "q", 0, {}, "q", 0},
        {GameKind::runner, Qt::Key_Space, " ", 0, {}, "", 1},
        {GameKind::runner, Qt::Key_Up, "", 0, {0}, "", 1},
        {GameKind::runner, Qt::Key_X, "x", 0, {}, "x", 0},
        {GameKind::snake, Qt::Key_W, "w", 0, {0}, "", 0},
        {GameKind::snake, Qt::Key_D, "D", 0, {1}, "", 0},
        {GameKind::snake, 0x0426, "ц", 25, {0}, "", 0}, // the Russian letter on the W key
        {GameKind::snake, 0x0412, "в", 40, {1}, "", 0},
        {GameKind::snake, 0x042B, "ы", 39, {2}, "", 0},
        {GameKind::snake, 0x0424, "ф", 38, {3}, "", 0},
        {GameKind::snake, Qt::Key_Q, "q", 0, {}, "", 0},
        {GameKind::snake, Qt::Key_Left, "", 0, {3}, "", 0},
        {GameKind::pong, Qt::Key_Down, "", 0, {2}, "", 0},
    };
    for (const Case& c : cases) {
        // Every case opens a game of its own, so a key left down in one case cannot count in the
        // next.
        playFrom(c.kind);
        key(QEvent::KeyPress, c.qtKey, QString::fromUtf8(c.text), false, c.scanCode);
        const GameInput input = nextInput();
        EXPECT_EQ(input.dirs, c.dirs) << caseName(c.kind) << " " << c.text;
        EXPECT_EQ(input.chars, QString::fromUtf8(c.chars)) << caseName(c.kind) << " " << c.text;
        EXPECT_EQ(input.clicks, c.clicks) << caseName(c.kind) << " " << c.text;
        // What one tick consumed is gone on the next.
        const GameInput after = nextInput();
        // Held keys are not part of this check, as the key was never released.
        EXPECT_TRUE(after.dirs.empty() && after.chars.isEmpty() && after.clicks == 0 &&
                    after.pressed.isEmpty());
        controller.stop();
    }
}

TEST_F(GameControllerTest, KeysAreHeldUntilReleasedAndRepeatsAreNotPresses)
{
    playFrom(GameKind::typing);
    // The X11 key code of the A key names it, whatever the layout.
    key(QEvent::KeyPress, 0x0424, QStringLiteral("ф"), false, 38);
    GameInput input = nextInput();
    // The event's Qt key is a Cyrillic letter, yet the key code 38 names the A key.
    EXPECT_EQ(input.pressed, QSet<int>{KeyCode::a});
    EXPECT_EQ(input.held, QSet<int>{KeyCode::a});

    // X11 repeats a held key as release and press pairs marked as repeats.
    key(QEvent::KeyRelease, 0x0424, QStringLiteral("ф"), true, 38);
    key(QEvent::KeyPress, 0x0424, QStringLiteral("ф"), true, 38);
    input = nextInput();
    // A release marked as a repeat does not end the hold, and the press after it is no new press.
    // The character is still delivered, so holding a key goes on typing.
    EXPECT_TRUE(input.pressed.isEmpty());
    EXPECT_EQ(input.held, QSet<int>{KeyCode::a});
    EXPECT_EQ(input.chars, QStringLiteral("ф"));

    // Only this release is unmarked, so it ends the hold.
    key(QEvent::KeyRelease, 0x0424, QStringLiteral("ф"), false, 38);
    EXPECT_TRUE(nextInput().held.isEmpty());
}

TEST_F(GameControllerTest, KeysHeldWhenThePanelLosesTheKeyboardAreReleased)
{
    playFrom(GameKind::snake);
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(nextInput().held.size(), 2);
    // Once the keyboard is elsewhere the release never reaches the panel, and without this step
    // the keys would stay held for good.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(panel(), &deactivate);
    EXPECT_TRUE(nextInput().held.isEmpty());

    // No release was sent for this key, so pressing it again gives the second way of losing the
    // keyboard something to clear.
    press(Qt::Key_Left);
    EXPECT_EQ(nextInput().held.size(), 1);
    QEvent away(QEvent::ApplicationDeactivate);
    // This event goes to the application object, not to the panel, so it takes a path of its own.
    QApplication::sendEvent(qApp, &away);
    EXPECT_TRUE(nextInput().held.isEmpty());
}

TEST_F(GameControllerTest, ClicksCountDuringPlayAndReachTheCardAfterTheEnd)
{
    playFrom(GameKind::fish);
    Arrivals arrivals;
    panel()->installEventFilter(&arrivals);
    click(QEvent::MouseButtonPress, Qt::LeftButton);
    click(QEvent::MouseButtonPress, Qt::RightButton);
    click(QEvent::MouseButtonDblClick, Qt::LeftButton); // the second press of a double click
    click(QEvent::MouseButtonPress, Qt::MiddleButton);
    // Left press, right press and double click make three; the middle press is not counted.
    EXPECT_EQ(nextInput().clicks, 3);
    EXPECT_EQ(arrivals.presses, 1); // the middle button is not the game's

    endWith(3);
    // After the end a press must pass through to the panel, or the card's buttons could not be
    // clicked.
    click(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(arrivals.presses, 2);
    panel()->removeEventFilter(&arrivals);
}

TEST_F(GameControllerTest, TheEndSubmitsTheScoreAndCelebratesByMedals)
{
    struct Case {
        int score;
        const char* cue;
        int cup;
        std::size_t sparks;
        double celebrate;
    };
    // In the runner 14 earns nothing, 15 one medal and 60 three. A burst has 26 sparks, so 52 are
    // two bursts and 104 four. The scores rise from case to case, so each one is a new record.
    const std::vector<Case> cases{
        {14, "g_over", 0, 0, 0}, {15, "g_cup", 1, 52, 2.5}, {60, "g_cup", 3, 104, 4.5}};
    for (const Case& c : cases) {
        playFrom(GameKind::runner);
        // Drops the countdown's beeps, leaving only the cue of the end.
        cues.clear();
        stats.onTraining = [](int) {};
        const int recordBefore = stats.record(GameKind::runner);
        endWith(c.score);
        // The game ends on tick 145, and 145 / 60 = 2.417, shown as 2.42.
        EXPECT_EQ(cues, QStringList{QString::fromLatin1(c.cue) + QStringLiteral("@2.42")}) << c.score;
        EXPECT_TRUE(gameAudio.musicPath().isEmpty()); // fading out
        const GameSession& session = *controller.session();
        ASSERT_TRUE(session.result());
        EXPECT_EQ(session.result()->score, c.score);
        EXPECT_EQ(session.result()->record, std::max(recordBefore, c.score));
        EXPECT_EQ(session.result()->newRecord, c.score > recordBefore);
        EXPECT_EQ(session.cup(), c.cup);
        EXPECT_EQ(session.sparks().size(), c.sparks);
        EXPECT_DOUBLE_EQ(session.celebrate(), c.celebrate);
        // Every firework bursts in the upper middle of the game's screen.
        const QRectF upperMiddle(0.15 * game().screen.width(), 0.15 * game().screen.height(),
                                 0.7 * game().screen.width(), 0.4 * game().screen.height());
        for (const GameSession::Spark& spark : session.sparks())
            EXPECT_TRUE(upperMiddle.contains(spark.position))
                << spark.position.x() << "," << spark.position.y();
        EXPECT_FALSE(controller.cursorHidden());
        EXPECT_EQ(stats.record(GameKind::runner), std::max(recordBefore, c.score));
        // The game is neither updated nor drawn any more.
        const int renders = game().renders;
        ticks(5);
        EXPECT_EQ(game().renders, renders);
        // The one step is the update that ended the game; the five ticks after it added none.
        EXPECT_EQ(game().steps.size(), 1u);
        controller.stop();
    }
}

TEST_F(GameControllerTest, CuesFollowScoreAndLives)
{
    struct Case {
        GameKind kind;
        std::function<void(FakeGame&)> change;
        QStringList cues;
    };
    // A rise of one point and a larger rise sound different, and the chase is silent about its
    // score. A life gained makes no sound, while one lost by the opponent sounds like a bonus. At
    // most one cue is expected per tick.
    const std::vector<Case> cases{
        {GameKind::fish, [](FakeGame& g) { g.score += 1; }, {"g_point"}},
        {GameKind::fish, [](FakeGame& g) { g.score += 3; }, {"g_bonus"}},
        {GameKind::chase, [](FakeGame& g) { g.score += 1; }, {}},
        {GameKind::fish, [](FakeGame& g) { *g.lives -= 1; }, {"g_hit"}},
        {GameKind::fish, [](FakeGame& g) { *g.lives += 1; }, {}},
        {GameKind::pong, [](FakeGame& g) { *g.opponentLives -= 1; }, {"g_bonus"}},
        // A lost life sounds before a point scored on the same tick.
        {GameKind::pong,
         [](FakeGame& g) {
             *g.lives -= 1;
             g.score += 1;
         },
         {"g_hit"}},
        // The end cue alone when the game ends as the score rises.
        {GameKind::fish,
         [](FakeGame& g) {
             g.score += 1;
             g.over = true;
         },
         {"g_over"}},
    };
    for (const Case& c : cases) {
        script = [](FakeGame& g) {
            // Sets the lives up on the first update only, so that the change a case makes later is
            // not undone.
            if (!g.lives) {
                g.lives = 3;
                g.opponentLives = 3;
            }
        };
        playFrom(c.kind);
        ticks(1); // lives appear: no cue for a game that sets them up
        cues.clear();
        game().onUpdate = c.change;
        ticks(1);
        // The change must happen once. The tick that follows shows that no late cue comes after
        // it.
        game().onUpdate = nullptr;
        ticks(1);
        QStringList names;
        for (const QString& cue : cues)
            names << cue.section(u'@', 0, 0);
        EXPECT_EQ(names, c.cues) << caseName(c.kind);
        controller.stop();
    }
}

TEST_F(GameControllerTest, SparksFlyFallAndBurnOut)
{
    playFrom(GameKind::fish);
    // A score of 0 starts no celebration here, so no burst adds sparks to the one placed below.
    endWith(0);
    GameSession& session = *controller.session();
    // One spark with known values: place, velocity, colour, and 0.02 s to live, which is between
    // one and two ticks.
    session.setSparks({{QPointF(100, 100), QPointF(60, -120), Qt::white, 0.02}});
    ticks(1);
    ASSERT_EQ(session.sparks().size(), 1u);
    // A reference into the session's list, valid only until the next tick removes the spark.
    const GameSession::Spark& spark = session.sparks()[0];
    const double dt = 1.0 / 60;
    // The spark moves by the velocity it had before the tick: 60 / 60 = 1 to the right and 120 /
    // 60 = 2 up, which gives (101, 98).
    EXPECT_NEAR(spark.position.x(), 100 + 60 * dt, 1e-9);
    EXPECT_NEAR(spark.position.y(), 100 - 120 * dt, 1e-9);
    // Sideways speed loses one percent per tick, from 60 to 59.4. Falling adds 240 / 60 = 4 to the
    // vertical speed, from -120 to -116.
    EXPECT_NEAR(spark.velocity.x(), 60 * 0.99, 1e-9);
    EXPECT_NEAR(spark.velocity.y(), -120 + 240 * dt, 1e-9);
    EXPECT_NEAR(spark.life, 0.02 - dt, 1e-9);
    // About 0.0033 s of life is left, less than a tick, so this one removes the spark.
    ticks(1);
    EXPECT_TRUE(session.sparks().empty());
}

TEST_F(GameControllerTest, CelebrationBurstsByChanceUntilItRunsOut)
{
    playFrom(GameKind::fish);
    endWith(15); // one medal: 2.5 s of celebration, one chance in seven per tick
    GameSession& session = *controller.session();
    // Clears the bursts the ending itself fired, so that the next count holds only new sparks.
    session.setSparks({});
    // A draw below 1/7, about 0.143, makes a burst: 0.071 does and the 0.214 further down does
    // not. Both lie well away from the limit, so rounding cannot tip them.
    random.push(0.5 / 7); // a burst: three draws for its place and colour, three per spark
    ticks(1);
    EXPECT_EQ(session.sparks().size(), 26u);
    EXPECT_NEAR(session.celebrate(), 2.5 - 1.0 / 60, 1e-9);
    session.setSparks({});
    random.push(1.5 / 7); // no burst
    ticks(1);
    EXPECT_TRUE(session.sparks().empty());
    // With no celebration left the chance is not even drawn. Counting the draws proves more than
    // finding no sparks would.
    session.setCelebrate(0);
    const int drawn = random.drawn();
    ticks(60);
    EXPECT_EQ(random.drawn(), drawn);
}

TEST_F(GameControllerTest, SpaceOrReturnAfterTheEndPlaysAgainOrGoesOn)
{
    struct Case {
        GameKind kind;
        int qtKey;
        GameKind next;
    };
    // A score of 300 in one level opens the next, so city7 and guard3 can be played directly
    // below.
    stats.submit(GameKind::city6, 300); // the levels open only after the one before
    stats.submit(GameKind::guard2, 300);
    const std::vector<Case> cases{
        {GameKind::fish, Qt::Key_Space, GameKind::fish},
        {GameKind::murburg, Qt::Key_Return, GameKind::murburg},
        {GameKind::city, Qt::Key_Space, GameKind::city2},
        {GameKind::city7, Qt::Key_Return, GameKind::murburg},
        {GameKind::guard3, Qt::Key_Space, GameKind::guard4},
    };
    for (const Case& c : cases) {
        playFrom(c.kind);
        // Left down on purpose, so that the last check can show the restart forgot it.
        press(Qt::Key_Left);
        endWith(0);
        // Kept only to compare addresses; after the restart the game behind it may be gone.
        const FakeGame* ended = &game();
        music.clear();
        press(c.qtKey);
        EXPECT_EQ(controller.session()->kind(), c.next) << caseName(c.kind);
        EXPECT_NE(&game(), ended);
        EXPECT_EQ(phase(), Phase::startCountdown(2.4));
        EXPECT_FALSE(controller.session()->result());
        EXPECT_EQ(controller.session()->cup(), 0);
        EXPECT_TRUE(controller.session()->sparks().empty());
        EXPECT_TRUE(controller.cursorHidden());
        EXPECT_EQ(music, QStringList{musicName(c.next)});
        game().onUpdate = nullptr;
        ticks(144);
        EXPECT_TRUE(nextInput().held.isEmpty()); // a restart forgets held keys
        controller.stop();
    }
}

TEST_F(GameControllerTest, TheResultCardsButtonsPlayAgainGoOnOrLeave)
{
    // Finds a button by its whole text, key hint included. An unknown label is reported here and
    // gives null, on which the caller stops.
    const auto button = [this](const QString& label) -> PlainButton* {
        ResultCardView* card = static_cast<GamePanel*>(panel())->overlay()->card();
        EXPECT_TRUE(card->isVisible());
        for (PlainButton* b : card->buttons())
            if (b->text() == label)
                return b;
        ADD_FAILURE() << "no button " << qPrintable(label);
        return nullptr;
    };
    struct Case {
        GameKind kind;
        QString label;
        std::optional<GameKind> next; // none: the panel closed
    };
    // A plain game offers to play again or leave. A city level can go on, return to the map or
    // repeat; the last level has no next one, so its main button leads to the map.
    const std::vector<Case> cases{
        {GameKind::snake, QStringLiteral("Ещё раз  ⎵"), GameKind::snake},
        {GameKind::snake, QStringLiteral("Выйти  esc"), std::nullopt},
        {GameKind::city, QStringLiteral("Дальше  ⎵"), GameKind::city2},
        {GameKind::city, QStringLiteral("Карта"), GameKind::murburg},
        {GameKind::city, QStringLiteral("Ещё раз"), GameKind::city},
        {GameKind::city7, QStringLiteral("К карте  ⎵"), GameKind::murburg},
    };
    stats.submit(GameKind::city6, 300);
    for (const Case& c : cases) {
        playFrom(c.kind);
        endWith(1);
        const FakeGame* ended = &game();
        PlainButton* pressed = button(c.label);
        ASSERT_TRUE(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
        // Leaving closes the panel and its session, so none of the checks below would have
        // anything to read.
        if (!c.next) {
            EXPECT_FALSE(controller.window()) << qPrintable(c.label);
            continue;
        }
        ASSERT_TRUE(controller.session());
        EXPECT_EQ(controller.session()->kind(), *c.next) << qPrintable(c.label);
        EXPECT_NE(&game(), ended);
        EXPECT_EQ(phase(), Phase::startCountdown(2.4));
        EXPECT_TRUE(static_cast<GamePanel*>(panel())->overlay()->card()->isHidden());
        controller.stop();
    }
}

TEST_F(GameControllerTest, OneReturnPressRestartsOnce)
{
    int made = 0;
    // A copy of the fixture's factory. The counting one replaces it in the controller and passes
    // each call on.
    const auto make = controller.makeGame;
    controller.makeGame = [&](GameKind kind) {
        ++made;
        return make(kind);
    };
    playFrom(GameKind::typing);
    endWith(2);
    ASSERT_TRUE(static_cast<GamePanel*>(panel())->overlay()->card()->isVisible());
    // The key goes where the keyboard is: never to one of the card's buttons.
    QCoreApplication::processEvents(); // the window system reports the activation
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // With a button focused, one press could act twice, through the button and through the
    // controller.
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(focus));
    // The first game was counted too, so the count starts anew just before the key.
    made = 0;
    QTest::keyClick(focus, Qt::Key_Return);
    // Gives anything queued by the key time to run, so that a second restart would show in the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(phase(), Phase::startCountdown(2.4));
}

// The overlay is told from the start whether a compositor runs, and follows
// it starting and stopping: without one a text over the dimming (which the
// window's outline leaves out) comes on an opaque plate.
TEST_F(GameControllerTest, TheOverlayFollowsTheCompositor)
{
    // Set before opening, so the overlay must learn the state when it is made and not from a
    // change.
    compositor.setRunning(false);
    open(GameKind::fish);
    game().texts.emplace_back(QStringLiteral("мимо"), QPointF(200, 300), 14);
    GameOverlayView& overlay = *controller.window()->overlay();
    const QRectF bounds = GameOverlayView::textBounds(game().texts.back());
    // 0.3 * 14 = 4.2 inside the left edge of the text's bounds: on the plate, but beside the
    // letters.
    const QPoint beside(int(bounds.left() + 0.3 * 14), int(bounds.center().y()));
    const auto alphaBeside = [&] {
        QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent, the alpha read below is what the overlay itself painted.
        image.fill(Qt::transparent);
        overlay.render(&image);
        return image.pixelColor(beside).alpha();
    };
    EXPECT_EQ(alphaBeside(), 255);
    compositor.setRunning(true);
    // Half covering gives 0.5 * 255 = 127.5, stored as 128, where the opaque plate gives 255.
    EXPECT_EQ(alphaBeside(), 128); // the dimming alone
    compositor.setRunning(false);
    EXPECT_EQ(alphaBeside(), 255);
}

// Game time that stands still unless the test moves it; ticks still come.
struct StillClock final : Clock {
    // Kept apart from the virtual time that fires the ticks, so a tick can come with no time
    // passed, or with the clock behind its last reading.
    double at = 10;
    double uptime() const override { return at; }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }
};

TEST_F(GameControllerTest, ATickWithNoTimePassedRunsNoUpdate)
{
    StillClock still;
    // The first argument is the clock that is read, the second what schedules the ticks; here the
    // two are different objects.
    GameController stalled(still, time, random, screens, stats, gameAudio, haptics, compositor);
    stalled.makeGame = controller.makeGame;
    stalled.play(GameKind::fish);
    const auto step = [&](double seconds) {
        // The clock moves before the tick fires, so that tick already reads the new time.
        still.at += seconds;
        time.advance(GameController::tickInterval);
    };
    for (int i = 0; i < 144; ++i)
        step(GameController::tickInterval);
    ASSERT_EQ(stalled.session()->phase().kind, Phase::playing);
    auto& fake = static_cast<FakeGame&>(stalled.session()->game());
    step(GameController::tickInterval);
    ASSERT_EQ(fake.steps.size(), 1u);
    step(0);    // the same reading
    step(-0.5); // the clock set back
    EXPECT_EQ(fake.steps.size(), 1u);
    step(0.02);
    ASSERT_EQ(fake.steps.size(), 2u);
    // The step is measured from the set-back reading, which the skipped tick took over. Measured
    // from the highest reading it would be negative, and play would stand still for half a second.
    EXPECT_NEAR(fake.steps.back(), 0.02, 1e-9);
    stalled.stop();
}

TEST_F(GameControllerTest, ChaseTicksSharingAClockReadingKeepEveryPositionFinite)
{
    // The chase divides the mouse's movement by the step: a step of 0 would make its speed NaN.
    StillClock still;
    GameController stalled(still, time, random, screens, stats, gameAudio, haptics, compositor);
    // No factory is set on this controller, so it makes its own ChaseGame.
    stalled.play(GameKind::chase);
    const auto step = [&](double seconds) {
        still.at += seconds;
        time.advance(GameController::tickInterval);
    };
    for (int i = 0; i < 144; ++i)
        step(GameController::tickInterval);
    ASSERT_EQ(stalled.session()->phase().kind, Phase::playing);
    // Casting to a reference throws if the game is of another class, so the checks below cannot
    // run on the wrong object.
    const auto& chase = dynamic_cast<const ChaseGame&>(stalled.session()->game());
    // Each round pairs a tick of normal length with one at the same clock reading.
    for (int i = 0; i < 30; ++i) {
        step(GameController::tickInterval);
        step(0);
    }
    // Of the 60 ticks only 30 add to the game's time, so the others ran no update.
    EXPECT_NEAR(chase.t, 30 * GameController::tickInterval, 1e-9);
    // False for NaN as well as for infinity. A NaN speed would spread to each position computed
    // from it.
    const auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    EXPECT_TRUE(finite(chase.mouse) && finite(chase.lastMouse) && finite(chase.vel));
    for (const ChaseGame::Chaser& cat : chase.chasers)
        EXPECT_TRUE(finite(cat.c)) << testing::PrintToString(cat.c);
    stalled.stop();
}

TEST_F(GameControllerTest, AKeyRepeatingThroughTheEndDoesNotSkipTheResult)
{
    playFrom(GameKind::runner);
    // The key goes down during play and stays down past the end.
    press(Qt::Key_Space);
    endWith(20);
    const FakeGame* ended = &game();
    // Repeats marked by X11 must not count as a wish to play again, or the result would be gone
    // before anyone read it.
    for (int i = 0; i < 5; ++i) {
        key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true);
        press(Qt::Key_Space, QStringLiteral(" "), true);
    }
    ticks(3);
    EXPECT_EQ(&game(), ended);
    EXPECT_EQ(phase().kind, Phase::over);
    ASSERT_TRUE(controller.session()->result());

    // Only a real release and a fresh press restart the game.
    key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_NE(&game(), ended);
    EXPECT_EQ(phase(), Phase::startCountdown(2.4));
}

TEST_F(GameControllerTest, EscapeClosesFromAnyPhaseAndCleansUpLater)
{
    for (const Phase::Kind at : {Phase::countdown, Phase::playing, Phase::over}) {
        open(GameKind::pong);
        // 150 ticks are the 144 of the countdown and 6 of play.
        ticks(at == Phase::countdown ? 10 : 150);
        if (at == Phase::over)
            endWith(0);
        ASSERT_EQ(phase().kind, at);
        // Drops the start just reported, and the end and clean-up of the round before.
        calls.clear();
        press(Qt::Key_Escape);
        EXPECT_FALSE(controller.window());
        EXPECT_FALSE(controller.session());
        EXPECT_FALSE(controller.cursorHidden());
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        EXPECT_EQ(calls, QStringList{"end"});
        EXPECT_TRUE(gameAudio.musicPath().isEmpty());
        // The music no longer has a path but is still fading, so its voice is alive until the
        // clean-up.
        EXPECT_GT(output.liveVoices(), 0);
        // The clean-up is due 0.5 s after closing: nothing at 0.49, and done with the last 0.01.
        time.advance(0.49);
        EXPECT_EQ(calls, QStringList{"end"});
        time.advance(0.01);
        EXPECT_EQ(calls, (QStringList{"end", "clean-up gray crown"}));
        EXPECT_EQ(output.liveVoices(), 0); // the game audio let its players go
        // Nothing is scheduled any more, so the tick timer stopped with the game.
        EXPECT_EQ(time.pendingTasks(), 0);
    }
}

TEST_F(GameControllerTest, ClosingThePanelFromOutsideClosesTheGame)
{
    playFrom(GameKind::snake);
    calls.clear();
    // As the window manager's close shortcut and the application's quit do;
    // a refused close would hold up the quit.
    EXPECT_TRUE(panel()->close());
    EXPECT_FALSE(controller.window());
    EXPECT_FALSE(controller.session());
    EXPECT_FALSE(controller.cursorHidden());
    EXPECT_EQ(calls, QStringList{"end"});
    // Long enough for the clean-up, due after 0.5 s, to have run.
    time.advance(1);
    EXPECT_EQ(time.pendingTasks(), 0); // the music's fade and the clean-up are done; no tick timer is left
}

TEST_F(GameControllerTest, PlayingAnotherGameClosesTheFirst)
{
    open(GameKind::fish);
    ticks(5);
    calls.clear();
    open(GameKind::snake);
    // The first game's end is reported before the second one's start, so the two never overlap for
    // a listener.
    EXPECT_EQ(calls, (QStringList{"end", "start"}));
    EXPECT_EQ(controller.session()->kind(), GameKind::snake);
    // The first game's clean-up finds a panel open again and does nothing.
    time.advance(0.5);
    EXPECT_EQ(calls, (QStringList{"end", "start"}));
    EXPECT_TRUE(controller.window()->isVisible());
    controller.stop();
}

TEST_F(GameControllerTest, AGameAskingForAnotherKindRestartsIntoIt)
{
    pixelGames = true;
    // Each game's frame in a colour of its own.
    controller.makeGame = [make = controller.makeGame](GameKind kind) {
        std::unique_ptr<GameBase> game = make(kind);
        QImage frame(400, 240, QImage::Format_RGBX8888);
        frame.fill(kind == GameKind::murburg ? Qt::red : Qt::blue);
        game->pixelFrame = frame;
        return game;
    };
    playFrom(GameKind::murburg);
    // Read again after the switch, where the same number shows that the restart neither reset the
    // count nor added to it.
    const int frames = controller.session()->frame();
    FakeGame* hub = &game();
    // Asks for the change from inside an update; the controller acts on it in that same tick.
    hub->onUpdate = [](FakeGame& g) { g.switchTo = GameKind::witch1; };
    ticks(1);
    EXPECT_EQ(controller.session()->kind(), GameKind::witch1);
    EXPECT_EQ(phase(), Phase::startCountdown(2.4));
    EXPECT_EQ(controller.session()->frame(), frames); // the switching tick draws nothing
    EXPECT_EQ(game().renders, 1);                     // only the new game's first render
    // Its first frame shows at once under its texts, not the old game's
    // until the next tick.
    EXPECT_EQ(static_cast<GamePanel*>(panel())->pixelView()->frame().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(GameControllerTest, APixelGameShowsItsFrameAndRedrawsItsOverlayOnlyWhenItChanged)
{
    pixelGames = true;
    script = [](FakeGame& g) {
        QImage frame(400, 240, QImage::Format_RGBX8888);
        frame.fill(Qt::red);
        g.pixelFrame = frame;
    };
    playFrom(GameKind::city);
    auto* view = static_cast<GamePanel*>(panel())->pixelView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->geometry(), QRect(40, 30, 400, 240));
    // Behind the frame the panel dims the desktop by the running game's backdrop.
    game().backdrop = 0.25;
    QImage behind(panel()->size(), QImage::Format_ARGB32_Premultiplied);
    // On white, a backdrop of 0.25 leaves 255 * 0.75 = 191 of the red.
    behind.fill(Qt::white);
    // The empty flags leave out the child widgets, so only the panel's own painting is measured.
    panel()->render(&behind, QPoint(), QRegion(), {});
    EXPECT_NEAR(behind.pixelColor(0, 0).red(), 191, 2);

    // With the flag down and an update that leaves it alone, the next tick shows a new pixel frame
    // but draws no overlay, so the session's frame count stands still.
    game().overlayDirty = false;
    int frames = controller.session()->frame();
    ticks(1);
    EXPECT_FALSE(view->frame().isNull());
    EXPECT_EQ(controller.session()->frame(), frames);
    script = [](FakeGame& g) { g.overlayDirty = true; };
    // The game is already running and has its copy of the old script, so the new one is given to
    // it directly.
    game().onUpdate = script;
    ticks(1);
    EXPECT_EQ(controller.session()->frame(), frames + 1);
    // The controller lowers the flag once it has redrawn, so one change costs one redraw.
    EXPECT_FALSE(game().overlayDirty);

    // A game without the pixel layer redraws every tick.
    controller.stop();
    pixelGames = false;
    playFrom(GameKind::fish);
    // The flag is down here as well, yet all three ticks draw: it matters only with a pixel layer.
    game().overlayDirty = false;
    frames = controller.session()->frame();
    ticks(3);
    EXPECT_EQ(controller.session()->frame(), frames + 3);
    EXPECT_FALSE(static_cast<GamePanel*>(panel())->pixelView());
}

TEST_F(GameControllerTest, ThePointerIsInGameCoordinates)
{
    playFrom(GameKind::chase);
    // The cursor is set in screen coordinates, so the panel's point is converted first. The game
    // must get the panel's point back.
    QCursor::setPos(panel()->mapToGlobal(QPoint(120, 45)));
    EXPECT_EQ(nextInput().mouse, QPointF(120, 45));
}
