/*
 * Checks the music row: its time labels, equalizer bars, seek line, buttons, lyrics line and sound
 * menu. The fixture shows a real row over a playing track. The row reads the shared music state
 * and the lyrics client, and sends presses out through callbacks that the fixture records.
 * Position, fades and timers follow a virtual clock that tests step by hand, while lyrics come
 * through a real fetch from a local server and are waited for in real time.
 */
#include "system/music/views/MusicRow.h"

#include "shell/PlainButton.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "support/web/LoopbackHttpServer.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/views/EqualizerBars.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MusicRowTime, WholeSecondsMinutesAndHours)
{
    // Seconds are cut, not rounded, so 59.9 stays "0:59". Hours appear from 3600 on: 3723 is 3600
    // + 2 * 60 + 3, or "1:02:03". Negative and non-finite input falls back to "0:00".
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},         {59.9, "0:59"},     {61, "1:01"},       {3599, "59:59"},
        {3600, "1:00:00"},   {3723, "1:02:03"},  {-5, "0:00"},       {std::nan(""), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},           {-std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MusicRow::time(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(EqualizerBarsTest, BarsStayBetweenAThirdAndFullHeight)
{
    // Three seconds in steps of 0.01 cover more than three full cycles of bar 0, whose rise and
    // fall take 0.84 s together. The 1e-9 margins just absorb floating-point error.
    for (int bar = 0; bar < 4; ++bar)
        for (double t = 0; t < 3; t += 0.01) {
            const double s = EqualizerBars::scale(bar, t);
            ASSERT_GE(s, 0.3 - 1e-9);
            ASSERT_LE(s, 1 + 1e-9);
        }
    // Bar 0 rises for 0.42 s and falls back over the next.
    EXPECT_NEAR(EqualizerBars::scale(0, 0), 0.3, 1e-9);
    EXPECT_NEAR(EqualizerBars::scale(0, 0.42), 1, 1e-9);
    EXPECT_NEAR(EqualizerBars::scale(0, 0.84), 0.3, 1e-9);
}

// The row refers to the music state, the lyrics client and the clock, so it is declared last and
// destroyed before them.
struct MusicRowTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    // The lyrics service's stand-in: "/api/get" answers `exact`, the search `search`.
    LoopbackHttpServer server;
    LoopbackHttpServer::Response exact{404, "{}", {}, false};
    LoopbackHttpServer::Response search{200, "[]", {}, false};
    HttpFetch http{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    Lyrics lyrics{http, server.url()};
    MusicState music{time.now()};
    QList<double> seeks;
    int toggles = 0;
    int lyricsPresses = 0;
    std::unique_ptr<MusicRow> row;

    MusicRowTest()
    {
        // A 200 s track playing at normal speed from 0, stamped with the current virtual time.
        // From here the position moves only as far as a test advances the clock.
        music.setTitle(QStringLiteral("Song"));
        music.setArtist(QStringLiteral("Artist"));
        music.setHasTrack(true);
        music.setPlaying(true);
        music.setRate(1);
        music.setDuration(200);
        music.setElapsed(0);
        music.setStamp(time.now());
        // The callbacks record presses and leave the music state alone, so a test can tell what
        // the row asked for from what it shows.
        MusicRow::Actions actions;
        actions.seek = [this](double s) { seeks.append(s); };
        actions.toggle = [this] { ++toggles; };
        actions.lyrics = [this] { ++lyricsPresses; };
        row = std::make_unique<MusicRow>(music, lyrics, time, time, nullptr, actions);
        row->resize(420, MusicRow::rowHeight);
        row->show();
        server.respond = [this](const LoopbackHttpServer::Request& request) {
            return request.url.path() == QLatin1String("/api/get") ? exact : search;
        };
    }

    // Just the timed text; the client copes with the other fields of a record being absent.
    static QByteArray record(const QString& synced)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("syncedLyrics"), synced}}).toJson(QJsonDocument::Compact);
    }
    // Lyrics on, and the words of track `id` asked for; waits for the answer unless told not to.
    void loadWords(const QString& id, bool wait = true)
    {
        // A client that is switched off ignores loads, so the switch has to come first.
        lyrics.setEnabled(true);
        lyrics.load(id, QStringLiteral("Song"), QStringLiteral("Artist"), QString(), 200);
        if (wait) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 30000));
        }
    }
};

TEST_F(MusicRowTest, AClickOnTheBarSeeksWithinTheTrack)
{
    // The clicks land left of the bar, right of it and a quarter of the way along. The outer two
    // are clamped to 0 and 200; the third gives 200 / 4 = 50, within a second because a click
    // falls on a whole pixel.
    const QRectF bar = row->barRect();
    ASSERT_GT(bar.width(), 100);
    const int y = int(bar.center().y());
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(int(bar.left()) - 20, y));
    // The bar's right edge may fall between pixels, so it is rounded up before stepping past it.
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(int(std::ceil(bar.right())) + 5, y));
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(int(bar.left() + bar.width() / 4), y));
    ASSERT_EQ(seeks.size(), 3);
    EXPECT_EQ(seeks.at(0), 0);
    EXPECT_EQ(seeks.at(1), 200);
    EXPECT_NEAR(seeks.at(2), 50, 1);

    // Without a duration the line is empty and takes no click.
    music.setDuration(0);
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(int(bar.center().x()), y));
    EXPECT_EQ(seeks.size(), 3);
}

TEST_F(MusicRowTest, ButtonsFollowTheStateAndGoOutThroughTheActions)
{
    EXPECT_TRUE(row->button(QStringLiteral("pause.fill")));
    EXPECT_TRUE(row->findChild<EqualizerBars*>()->isVisible());
    music.setPlaying(false);
    // Buttons are looked up by the name of their icon, so finding "play.fill" shows that the pause
    // button has changed with the state.
    ASSERT_TRUE(row->button(QStringLiteral("play.fill")));
    EXPECT_FALSE(row->findChild<EqualizerBars*>()->isVisible());
    row->button(QStringLiteral("play.fill"))->click();
    EXPECT_EQ(toggles, 1);

    // The pointer is kept across the change of setting below: the same button must update its
    // tooltip in place.
    PlainButton* words = row->button(QStringLiteral("quote.bubble"));
    EXPECT_EQ(words->toolTip(), QStringLiteral("Текст песни (из lrclib.net — туда уйдут название и исполнитель)"));
    // The press is only reported here. Switching the lyrics on is left to whoever receives the
    // action, which this test then does itself.
    words->click();
    EXPECT_EQ(lyricsPresses, 1);
    lyrics.setEnabled(true);
    EXPECT_EQ(words->toolTip(), QStringLiteral("Спрятать текст песни"));
}

TEST_F(MusicRowTest, NothingTicksWhileTheRowIsOffScreen)
{
    // Shown and playing: the timeline and the bars run.
    EXPECT_GT(time.pendingTasks(), 0);
    // The panel closed: no timer is left, whatever the track does meanwhile.
    row->hide();
    // The row and its bars schedule on the shared virtual clock, so zero pending tasks means that
    // neither of them left a timer behind.
    EXPECT_EQ(time.pendingTasks(), 0);
    // Pausing and resuming would normally restart the timers; while the row is hidden the change
    // must not bring them back.
    music.setPlaying(false);
    music.setPlaying(true);
    EXPECT_EQ(time.pendingTasks(), 0);
    // Back on screen, the position is redrawn on time again.
    row->show();
    EXPECT_GT(time.pendingTasks(), 0);
}

// What the lyrics line says in place of the words: a failed request is told
// apart from a song without words.
TEST_F(MusicRowTest, TheLyricsLineSaysWhyThereAreNoWords)
{
    // With the exact look-up answering 404, the outcome is decided by the search answer of each
    // case.
    const LoopbackHttpServer::Response none{404, "{}", {}, false};
    // An empty note means that words are on show. An empty list from the search says the song has
    // no lyrics, while a bad status or an unreadable body is a failure and gets a different text.
    // The last case holds its answer back, so waiting for it would run into the time limit.
    const struct {
        const char* what;
        LoopbackHttpServer::Response exact;
        LoopbackHttpServer::Response search;
        bool waits;
        QString note;
    } cases[] = {
        {"words", {200, record("[00:00.00] раз\n[00:09.00] два"), {}, false}, none, true, QString()},
        {"no words for the song", none, {200, "[]", {}, false}, true,
         QStringLiteral("текста этой песни нет в lrclib.net")},
        {"an error status", none, {500, "[]", {}, false}, true, QStringLiteral("текст песни не загрузился")},
        {"an unreadable answer", none, {200, "<html>", {}, false}, true,
         QStringLiteral("текст песни не загрузился")},
        {"on its way", {404, {}, {}, true}, none, false, QStringLiteral("ищу текст…")},
    };
    lyrics.setEnabled(true);
    EXPECT_EQ(row->lyricsNote(), QStringLiteral("♪")) << "nothing asked yet";
    int track = 0;
    for (const auto& c : cases) {
        exact = c.exact;
        search = c.search;
        lyrics.reset();
        // A new id for each case, since words and "not found" are cached by track and would
        // otherwise answer for the next one.
        loadWords(QString::number(++track), c.waits);
        EXPECT_EQ(row->lyricsNote(), c.note) << c.what;
    }

    // No service at all.
    Lyrics offline(http, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort())));
    // A second row on the same music state but with its own client, so the failed connection does
    // not touch the fixture's lyrics.
    MusicRow offlineRow(music, offline, time, time, nullptr, {});
    offline.setEnabled(true);
    offline.load(QStringLiteral("x"), QStringLiteral("Song"), QStringLiteral("Artist"), QString(), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offline.loading(); }, 30000));
    EXPECT_EQ(offlineRow.lyricsNote(), QStringLiteral("текст песни не загрузился"));
}

// A new line comes up over 0.2 s, easing out: three quarters there halfway.
TEST_F(MusicRowTest, ANewLineOfTheLyricsFadesInOverAFifthOfASecond)
{
    exact = {200, record("[00:00.00] раз\n[00:01.00] два\n[00:02.00] три"), {}, false};
    loadWords(QStringLiteral("1"));
    // The first line fades in too; letting that finish gives a steady opacity of 1 from which the
    // next drop can be seen.
    time.advance(MusicRow::lineFadeTime);
    ASSERT_EQ(row->lyricsNote(), QString());
    EXPECT_DOUBLE_EQ(row->lyricsOpacity(), 1);
    // The line changes at 1 s; the row sees it at its next refresh.
    double waited = 0;
    // Steps of 1/120 s catch the fade close to its start, and the 1.5 s bound ends the loop if no
    // fade ever comes.
    while (row->lyricsOpacity() == 1 && waited < 1.5) {
        time.advance(1.0 / 120);
        waited += 1.0 / 120;
    }
    ASSERT_LT(row->lyricsOpacity(), 1) << "no fade came";
    // The clock stands at the first fade plus the time waited; the tiny margin covers the rounding
    // gathered by adding up 1/120.
    EXPECT_GE(MusicRow::lineFadeTime + waited, 1 - 1e-9) << "not before the line's time";
    // One step is 1/24 of the 0.2 s fade. Easing out by squares gives 1 - (23/24)² ≈ 0.08 there,
    // so the limit of 0.1 means the fade was caught within about one step.
    EXPECT_LT(row->lyricsOpacity(), 0.1);
    time.advance(MusicRow::lineFadeTime / 2);
    // Halfway the same curve gives 1 - 0.5² = 0.75. The tolerance allows for the fade having begun
    // a little before the loop noticed it.
    EXPECT_NEAR(row->lyricsOpacity(), 0.75, 0.1);
    // The extra 0.02 s carries the clock safely past the end of the fade, where the opacity must
    // be exactly 1.
    time.advance(MusicRow::lineFadeTime / 2 + 0.02);
    EXPECT_DOUBLE_EQ(row->lyricsOpacity(), 1);
}

TEST_F(MusicRowTest, SoundSettingsAreGreyedWithoutAProgramForThem)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    // With an empty directory as the whole search path no mixer can be found, whatever the machine
    // running the test has installed.
    qputenv("PATH", bin.path().toUtf8());
    // Asks for the menu anew on each call, so the item reflects the programs present at that
    // moment and not those of an earlier menu.
    const auto settingsItem = [&] { return row->outputMenu()->actions().constLast(); };
    EXPECT_EQ(settingsItem()->text(), QStringLiteral("Настройки звука…"));
    EXPECT_FALSE(settingsItem()->isEnabled());
    QFile mixer(bin.filePath(QStringLiteral("pavucontrol")));
    ASSERT_TRUE(mixer.open(QIODevice::WriteOnly));
    mixer.write("#!/bin/sh\n");
    mixer.close();
    // The look-up wants an executable file, so the script needs its execute permission before the
    // item can become enabled.
    mixer.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(settingsItem()->isEnabled());
    // The command is the full path of the program found, with no arguments.
    EXPECT_EQ(MusicRow::soundSettingsCommand(), QStringList{mixer.fileName()});
    qputenv("PATH", path);
}

} // namespace
