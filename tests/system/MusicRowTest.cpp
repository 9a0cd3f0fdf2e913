#include "system/music/views/MusicRow.h"

#include "shell/PlainButton.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/views/EqualizerBars.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MusicRowTime, WholeSecondsMinutesAndHours)
{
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

struct MusicRowTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    HttpFetch http{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    Lyrics lyrics{http, QUrl(QStringLiteral("http://127.0.0.1:9"))};
    MusicState music{time.now()};
    QList<double> seeks;
    int toggles = 0;
    int lyricsPresses = 0;
    std::unique_ptr<MusicRow> row;

    MusicRowTest()
    {
        music.setTitle(QStringLiteral("Song"));
        music.setArtist(QStringLiteral("Artist"));
        music.setHasTrack(true);
        music.setPlaying(true);
        music.setRate(1);
        music.setDuration(200);
        music.setElapsed(0);
        music.setStamp(time.now());
        MusicRow::Actions actions;
        actions.seek = [this](double s) { seeks.append(s); };
        actions.toggle = [this] { ++toggles; };
        actions.lyrics = [this] { ++lyricsPresses; };
        row = std::make_unique<MusicRow>(music, lyrics, time, time, nullptr, actions);
        row->resize(420, MusicRow::rowHeight);
        row->show();
    }
};

TEST_F(MusicRowTest, AClickOnTheBarSeeksWithinTheTrack)
{
    const QRectF bar = row->barRect();
    ASSERT_GT(bar.width(), 100);
    const int y = int(bar.center().y());
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(int(bar.left()) - 20, y));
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
    ASSERT_TRUE(row->button(QStringLiteral("play.fill")));
    EXPECT_FALSE(row->findChild<EqualizerBars*>()->isVisible());
    row->button(QStringLiteral("play.fill"))->click();
    EXPECT_EQ(toggles, 1);

    PlainButton* words = row->button(QStringLiteral("quote.bubble"));
    EXPECT_EQ(words->toolTip(), QStringLiteral("Текст песни (из lrclib.net — туда уйдут название и исполнитель)"));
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
    EXPECT_EQ(time.pendingTasks(), 0);
    music.setPlaying(false);
    music.setPlaying(true);
    EXPECT_EQ(time.pendingTasks(), 0);
    // Back on screen, the position is redrawn on time again.
    row->show();
    EXPECT_GT(time.pendingTasks(), 0);
}

TEST_F(MusicRowTest, SoundSettingsAreGreyedWithoutAProgramForThem)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    const auto settingsItem = [&] { return row->outputMenu()->actions().constLast(); };
    EXPECT_EQ(settingsItem()->text(), QStringLiteral("Настройки звука…"));
    EXPECT_FALSE(settingsItem()->isEnabled());
    QFile mixer(bin.filePath(QStringLiteral("pavucontrol")));
    ASSERT_TRUE(mixer.open(QIODevice::WriteOnly));
    mixer.write("#!/bin/sh\n");
    mixer.close();
    mixer.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(settingsItem()->isEnabled());
    EXPECT_EQ(MusicRow::soundSettingsCommand(), QStringList{mixer.fileName()});
    qputenv("PATH", path);
}

} // namespace
