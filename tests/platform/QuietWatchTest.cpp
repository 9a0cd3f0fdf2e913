/*
 * Decides whether a video is playing in front, from two sources: which processes keep the display
 * awake and which application is frontmost. The fixture feeds both through fakes that a test
 * changes between calls, and each call to videoPlaying takes a fresh look at them. Besides the
 * verdict, the tests read the log, where a line appears only when the verdict or the set of
 * holders differs from the last one. The final test covers how Linux inhibitors are recognised as
 * holding the display.
 */
#include "platform/power/QuietWatch.h"
#include "platform/linux/LinuxPowerAssertions.h"
#include "support/FakePowerAssertions.h"
#include "support/FakeRunningApplications.h"
#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Arbitrary process ids; they tie an assertion to an application's name and to the frontmost one.
constexpr qint64 player = 4100, browser = 4200, editor = 4300;

class QuietWatchTest : public ::testing::Test {
protected:
    FakePowerAssertions assertions;
    FakeRunningApplications apps;
    // Built from the two fakes, so it must be declared after them: members are initialised in the
    // order of declaration.
    QuietWatch watch{assertions, apps};
    LogCapture log;

    void SetUp() override
    {
        apps.names = {{player, QStringLiteral("mpv")},
                      {browser, QStringLiteral("firefox")},
                      {editor, QStringLiteral("kate")}};
    }
    QStringList quietLines() const { return log.lines(QStringLiteral("quiet")); }
};

TEST_F(QuietWatchTest, TheFrontmostApplicationKeepingTheDisplayAwakeMakesItQuiet)
{
    assertions.assertions = {{player, true}};
    apps.frontmost = player;
    EXPECT_TRUE(watch.videoPlaying());
    EXPECT_EQ(quietLines(),
              QStringList{QStringLiteral("видео на переднем плане — кот не высовывается экран держат: mpv")});
}

TEST_F(QuietWatchTest, AHolderBehindAnotherWindowIsNamedButDoesNotCount)
{
    // The browser holds two assertions but is to be named once. The editor in front holds none, so
    // the verdict is no.
    assertions.assertions = {{browser, true}, {player, true}, {browser, true}};
    apps.frontmost = editor;
    EXPECT_FALSE(watch.videoPlaying());
    EXPECT_EQ(quietLines(), QStringList{QStringLiteral("видео нет экран держат: firefox, mpv")})
        << "holders in the order found, each once";
}

TEST_F(QuietWatchTest, OnlyDisplayAssertionsOfOtherProcessesMakeHolders)
{
    // This process holds the display and the player holds something else, so neither is a holder,
    // even when it is the one in front.
    const qint64 self = QCoreApplication::applicationPid();
    assertions.assertions = {{self, true}, {player, false}};
    for (std::optional<qint64> front : {std::optional<qint64>(self), std::optional<qint64>(player)}) {
        apps.frontmost = front;
        EXPECT_FALSE(watch.videoPlaying());
    }
    // Two calls with different applications in front give one line, because neither the verdict
    // nor the empty set of holders changed.
    EXPECT_EQ(quietLines(), QStringList{QStringLiteral("видео нет экран держат: никто")});
}

TEST_F(QuietWatchTest, AHolderWithoutANameIsNamedByItsProcess)
{
    // 777 is not among the names set up by the fixture, so the line falls back to the number.
    assertions.assertions = {{777, true}};
    apps.frontmost = std::nullopt;
    EXPECT_FALSE(watch.videoPlaying());
    EXPECT_EQ(quietLines(), QStringList{QStringLiteral("видео нет экран держат: pid 777")});
}

TEST_F(QuietWatchTest, ALineOnlyWhenTheVerdictOrTheHoldersChange)
{
    assertions.assertions = {{player, true}, {browser, true}};
    apps.frontmost = player;
    EXPECT_TRUE(watch.videoPlaying());
    EXPECT_TRUE(watch.videoPlaying());
    EXPECT_EQ(quietLines().size(), 1);

    // The same holders found in another order are the same set.
    assertions.assertions = {{browser, true}, {player, true}};
    EXPECT_TRUE(watch.videoPlaying());
    EXPECT_EQ(quietLines().size(), 1);

    apps.frontmost = editor;
    EXPECT_FALSE(watch.videoPlaying());
    EXPECT_EQ(quietLines().size(), 2) << "the front changed and flipped the verdict";

    // The verdict stays false here; dropping from two holders to one is enough for a third line.
    assertions.assertions = {{browser, true}};
    EXPECT_FALSE(watch.videoPlaying());
    EXPECT_EQ(quietLines().last(), QStringLiteral("видео нет экран держат: firefox"));
    EXPECT_EQ(quietLines().size(), 3);
}

TEST_F(QuietWatchTest, AFailedQueryIsNotQuietAndNotLogged)
{
    // A query that works and finds no holders logs a line with "никто"; one that fails must log
    // nothing at all.
    assertions.failing = true;
    apps.frontmost = player;
    EXPECT_FALSE(watch.videoPlaying());
    EXPECT_TRUE(quietLines().isEmpty());
}

TEST(LinuxPowerAssertions, OnlyIdleInhibitorsKeepTheDisplayAwake)
{
    // The inhibitor's text is a colon-separated list whose entries are compared whole:
    // "sleep:idle" counts, while "idleness" merely begins with the word.
    const struct {
        const char* what;
        bool display;
    } logind[] = {{"idle", true},      {"sleep:idle", true},
                  {"sleep", false},    {"shutdown:handle-lid-switch", false},
                  {"idleness", false}, {"", false}};
    for (const auto& c : logind)
        EXPECT_EQ(LinuxPowerAssertions::logindKeepsDisplayAwake(QString::fromLatin1(c.what)), c.display)
            << c.what;

    // GNOME: logout 1, user switch 2, suspend 4, idle 8.
    EXPECT_TRUE(LinuxPowerAssertions::gnomeKeepsDisplayAwake(8));
    // The flags combine as bits: 4 | 8 = 12 contains the idle bit, while 1 | 2 | 4 = 7 does not.
    EXPECT_TRUE(LinuxPowerAssertions::gnomeKeepsDisplayAwake(4 | 8));
    EXPECT_FALSE(LinuxPowerAssertions::gnomeKeepsDisplayAwake(1 | 2 | 4));
}

} // namespace
