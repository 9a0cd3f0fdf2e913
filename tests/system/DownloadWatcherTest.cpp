/*
 * Checks how DownloadWatcher tells that a partial file in a folder has become a finished download.
 * The files are real ones in a temporary folder, while the change events come from a fake and time
 * is virtual, so a test can change the disk with or without an event. The helpers change the disk
 * first and send the event after, so that the watcher finds the folder as the event describes it.
 * Names of finished files gather in `finished`.
 */
#include "system/watchers/DownloadWatcher.h"

#include "support/FakeFileEvents.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DownloadWatcherTest : ::testing::Test {
    ScopedDefaults defaults;
    QTemporaryDir folder;
    QString dir = folder.path();
    // Wall time follows the real clock, so the files made here are "just made".
    VirtualTime time{QDateTime::currentDateTime()};
    // The watcher takes ownership of the fake, so `files` is bound first. Moving the `unique_ptr`
    // leaves the object where it is and the reference stays valid, which is why these members must
    // keep their order.
    std::unique_ptr<FakeFileEvents> ownFiles = std::make_unique<FakeFileEvents>();
    FakeFileEvents& files = *ownFiles;
    LogCapture log;
    DownloadWatcher watcher{std::move(ownFiles), time, time, dir};
    QStringList finished;

    DownloadWatcherTest()
    {
        watcher.onFinished = [this](const QString& path) { finished.append(QFileInfo(path).fileName()); };
    }

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
    void make(const QString& name)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write("data");
        files.send(dir, name, FileChange::created);
    }
    void erase(const QString& name)
    {
        QFile::remove(path(name));
        files.send(dir, name, FileChange::deleted);
    }
    // A rename inside the folder: both halves, one cookie.
    void rename(const QString& from, const QString& to, quint32 cookie)
    {
        QFile::rename(path(from), path(to));
        files.send(dir, from, FileChange::movedFrom, cookie);
        files.send(dir, to, FileChange::movedTo, cookie);
        // Runs what is due now without moving the clock.
        time.runDue();
    }
    QStringList logged() const { return log.lines(QStringLiteral("downloads")); }
};

TEST_F(DownloadWatcherTest, APartialGivingWayToItsNameIsTheDownload)
{
    watcher.start();
    make(QStringLiteral("setup.zip.crdownload"));
    make(QStringLiteral("setup.zip"));
    // By now the partial's name without ".crdownload" exists, so its deletion means a finished
    // download and not a cancelled one.
    erase(QStringLiteral("setup.zip.crdownload"));
    EXPECT_EQ(finished, QStringList{QStringLiteral("setup.zip")});
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("слежу 0"), QStringLiteral("качается: •••"),
                                     QStringLiteral("скачалось: •••")}));
}

TEST_F(DownloadWatcherTest, APartialRenamedIsThatFileNotTheNewestGuess)
{
    watcher.start();
    make(QStringLiteral("Unconfirmed 123.crdownload"));
    time.advance(1);
    make(QStringLiteral("other.pdf"));
    time.setWallTime(QDateTime::currentDateTime().addSecs(-5));
    // No file is called "Unconfirmed 123", so the name does not help; the shared cookie 7 ties the
    // partial to report.odt, although other.pdf is also recent.
    rename(QStringLiteral("Unconfirmed 123.crdownload"), QStringLiteral("report.odt"), 7);
    EXPECT_EQ(finished, QStringList{QStringLiteral("report.odt")});
}

TEST_F(DownloadWatcherTest, WithNoSuchNameTheNewestFileJustMadeIsTaken)
{
    watcher.start();
    // No file named "data" ever appears, so the watcher has to choose among the rest: the hidden
    // file and the other partial do not count, which leaves fresh.bin.
    make(QStringLiteral("data.part"));
    make(QStringLiteral(".hidden"));
    make(QStringLiteral("other.part"));
    make(QStringLiteral("fresh.bin"));
    erase(QStringLiteral("data.part"));
    EXPECT_EQ(finished, QStringList{QStringLiteral("fresh.bin")});
}

TEST_F(DownloadWatcherTest, AFileMadeSixteenSecondsAgoIsNotTheDownload)
{
    watcher.start();
    make(QStringLiteral("data.part"));
    make(QStringLiteral("old.bin"));
    // The file keeps its real time and the watcher's clock moves on instead, so old.bin looks 16 s
    // old.
    time.setWallTime(QDateTime::currentDateTime().addSecs(16));
    erase(QStringLiteral("data.part"));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(logged().last(), QStringLiteral("пропало (отменили?): •••"));
}

TEST_F(DownloadWatcherTest, PartialsThereAtTheStartAreSeededAndFinishNormally)
{
    // Made before `start` and without an event, so only the first listing of the folder can find
    // it.
    QFile(path(QStringLiteral("movie.mkv.part"))).open(QIODevice::WriteOnly);
    watcher.start();
    EXPECT_EQ(watcher.active(), QStringList{QStringLiteral("movie.mkv.part")});
    EXPECT_EQ(logged(), QStringList{QStringLiteral("слежу 1")}) << "no «качается» for what was there";
    rename(QStringLiteral("movie.mkv.part"), QStringLiteral("movie.mkv"), 3);
    EXPECT_EQ(finished, QStringList{QStringLiteral("movie.mkv")});
}

TEST_F(DownloadWatcherTest, APartialLeavingUnheardIsFoundByThePoll)
{
    watcher.start();
    make(QStringLiteral("a.download"));
    // Changed on disk with no event sent. The poll notices it 2 s after the partial appeared: not
    // at 1.9 s, but with the last 0.1 s.
    QFile::rename(path(QStringLiteral("a.download")), path(QStringLiteral("a")));
    time.advance(1.9);
    EXPECT_TRUE(finished.isEmpty());
    time.advance(0.1);
    EXPECT_EQ(finished, QStringList{QStringLiteral("a")});
    EXPECT_EQ(time.pendingTasks(), 0) << "the poll ends with the last partial";
}

TEST_F(DownloadWatcherTest, TheSwitchStopsAndStartsWatchingAfresh)
{
    watcher.start();
    make(QStringLiteral("x.part"));
    defaults->set(QStringLiteral("setting.downloads"), false);
    EXPECT_FALSE(watcher.watching());
    EXPECT_FALSE(files.watching(dir));
    EXPECT_TRUE(watcher.active().isEmpty());
    // Happens while the watcher is off. Starting afresh must not report this partial, since
    // `active()` was emptied.
    erase(QStringLiteral("x.part"));
    defaults->set(QStringLiteral("setting.downloads"), true);
    EXPECT_TRUE(watcher.watching());
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(DownloadWatcherTest, AFolderThatCannotBeOpenedIsToldOnceAndRetriedAfterAMinute)
{
    files.failing.insert(dir, QStringLiteral("Permission denied"));
    watcher.start();
    time.advance(30);
    // An unrelated setting, changed only to make the watcher look at its settings again. At 30 s
    // it is too early to retry; at 61 s the retry fails with the same error, which is not logged
    // twice, and the minute counts from there.
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Мурка"));
    time.advance(31);
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("нет доступа к Загрузкам: Permission denied")});
    files.failing.clear();
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Мурка"));
    EXPECT_FALSE(watcher.watching()) << "60 s since the last attempt have not passed";
    // The clock now stands at 121 s, exactly 60 s after the failed retry, which is enough.
    time.advance(60);
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    EXPECT_TRUE(watcher.watching());
}

} // namespace
