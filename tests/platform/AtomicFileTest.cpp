/*
 * Writes real files through AtomicFile, then checks the bytes, the folder listing and the captured
 * log. The bytes show whether the old or the new content is there, the listing whether a half-made
 * file stayed beside it, and the log whether a failure was told. The second fixture needs a disk
 * that can be filled: a first write must succeed before the filling, so that the next one has an
 * original to lose.
 */
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Defaults.h"
#include "platform/storage/StoreNotices.h"
#include "platform/time/VirtualTime.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
// empty bytes also proves that the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden and system entries are listed too, so a leftover shows up whatever its name. Names come
// sorted, QDir's default, which lets the tests compare whole lists.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    LogCapture log;
    QString path(const char* name = "store.json") const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepsItsPermissionsAndLeavesNothingBeside)
{
    ASSERT_TRUE(AtomicFile::write(dir.filePath(QStringLiteral("new/folder/store.json")), "first"))
        << "a missing folder is made";
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("new/folder/store.json"))), QByteArray("first"));

    ASSERT_TRUE(AtomicFile::write(path(), "old"));
    // 0640 is neither the 0644 a new file gets under the common umask 022 nor the 0600 of a
    // private temporary file, so finding it afterwards means the mode was carried over from the
    // replaced file.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    ASSERT_TRUE(AtomicFile::write(path(), "new"));
    EXPECT_EQ(contents(path()), QByteArray("new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("new"), QStringLiteral("store.json")}));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AtomicFileTest, ALinkedFileIsWrittenThroughTheLink)
{
    ASSERT_TRUE(AtomicFile::write(path("real.json"), "old"));
    ASSERT_TRUE(QFile::link(path("real.json"), path("link.json")));
    ASSERT_TRUE(AtomicFile::write(path("link.json"), "new"));
    // A rename onto the link's own name would turn it into a plain file and leave real.json with
    // the old bytes.
    EXPECT_TRUE(QFileInfo(path("link.json")).isSymLink());
    EXPECT_EQ(contents(path("real.json")), QByteArray("new"));
}

TEST_F(AtomicFileTest, AFolderInTheWayIsLeftAloneAndTheFailureLoggedOnce)
{
    // A file cannot be renamed over a folder, so this write has to fail. The inner folder shows
    // that the one in the way was not emptied to make room.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/inside")));
    EXPECT_FALSE(AtomicFile::write(path(), "bytes"));
    EXPECT_TRUE(QFileInfo(path() + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("store.json")}) << "the half-made file is removed";
    ASSERT_EQ(log.lines(QStringLiteral("storage")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("storage")).first().startsWith(QStringLiteral("не записать ") + path()));

    // A file named after the user's words is not named in the log.
    log.clear();
    // The third argument stands in the log line where the path would. The log was cleared so that
    // the count covers this failure alone.
    EXPECT_FALSE(AtomicFile::write(path(), "bytes", QStringLiteral("•••")));
    ASSERT_EQ(log.lines(QStringLiteral("storage")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("storage")).first().startsWith(QStringLiteral("не записать ••• ")));
    EXPECT_FALSE(log.lines(QStringLiteral("storage")).first().contains(QStringLiteral("store.json")));
}

TEST_F(AtomicFileTest, WhatADeadProcessLeftHalfWrittenIsSweptAway)
{
    // A process that has ended: its number is free until reused.
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test program, which could otherwise print twice.
    if (child == 0)
        ::_exit(0);
    // A failed fork gives -1. The wait matters as well: until it is reaped, an ended child stays a
    // zombie whose number still names a process.
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // A name with what a wildcard would read as a pattern ("[copy]" as one
    // of its letters) is still the name itself.
    for (const char* target : {"store.json", "list [copy].json"}) {
        SCOPED_TRACE(target);
        const QString leftover = path(target) + QStringLiteral(".saving-") + QString::number(child);
        // Process 1 runs as long as the system does, so its number stands for a writer still at
        // work.
        const QString living = path(target) + QStringLiteral(".saving-1");
        for (const QString& name : {leftover, living}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("half");
        }
        ASSERT_TRUE(AtomicFile::write(path(target), "whole"));
        EXPECT_FALSE(QFile::exists(leftover));
        EXPECT_TRUE(QFile::exists(living)) << "a running process's file is its own";
    }
}

// A file given in parts is their bytes in turn, whatever their sizes: many
// small ones (gathered into writes), empty ones, one larger than a write.
TEST_F(AtomicFileTest, AFileGivenInPartsIsTheirBytesInTurn)
{
    // Numbers repeated 20 times give parts of 20 to 80 bytes, 377800 in all, each followed by an
    // empty one. The lone comma lies between two large parts, and the three digits at the end are
    // a short remainder that must be written too.
    QByteArrayList parts;
    for (int i = 0; i < 5000; ++i)
        parts << QByteArray::number(i).repeated(20) << QByteArray();
    parts << QByteArray(700 * 1024, 'x') << "," << QByteArray(300 * 1024, 'y');
    for (int i = 0; i < 3; ++i)
        parts << QByteArray::number(i);
    ASSERT_TRUE(AtomicFile::write(path(), parts));
    EXPECT_EQ(contents(path()), parts.join());
    ASSERT_TRUE(AtomicFile::write(path(), QByteArrayList{}));
    EXPECT_EQ(contents(path()), QByteArray());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("store.json")});
}

// Asked just before the rename, the writer may withdraw (another program
// began writing the file in place meanwhile): the file it has stays as it
// is, nothing is left beside it, and nothing is logged, for it is no failure.
TEST_F(AtomicFileTest, AWriteWithdrawnBeforeTheRenameLeavesTheFileAsItIs)
{
    ASSERT_TRUE(AtomicFile::write(path(), "theirs, half"));
    const AtomicFile::Written withdrawn =
        AtomicFile::write(path(), QByteArrayList{"ours"}, {}, [] { return false; });
    // A withdrawn write converts to false just as a failed one does; the flag tells the two apart.
    EXPECT_FALSE(withdrawn);
    EXPECT_TRUE(withdrawn.withdrawn);
    EXPECT_EQ(contents(path()), QByteArray("theirs, half"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("store.json")});
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(AtomicFile::write(path(), QByteArrayList{"ours"}, {}, [] { return true; }));
    EXPECT_EQ(contents(path()), QByteArray("ours"));
}

class OnAFullDisk : public ::testing::Test {
protected:
    FullDisk disk;
    LogCapture log;
    VirtualTime time;

    void SetUp() override
    {
        if (!disk.available())
            GTEST_SKIP() << disk.why().toStdString();
    }
    QString path() const { return disk.path() + QStringLiteral("/Kestrova/defaults.json"); }
};

TEST_F(OnAFullDisk, AFailedWriteKeepsTheOriginalWhole)
{
    const QByteArray original = QByteArray(3000, 'o');
    ASSERT_TRUE(AtomicFile::write(path(), original));
    ASSERT_TRUE(disk.fill());
    const AtomicFile::Written full = AtomicFile::write(path(), QByteArray(5000, 'n'));
    EXPECT_FALSE(full);
    EXPECT_EQ(StoreNotices::saveText(full.error), QStringLiteral("не могу сохранить: диск заполнен"))
        << "what a person is told";
    EXPECT_FALSE(AtomicFile::write(path(), "tiny")) << "even a few bytes need a page";
    EXPECT_FALSE(AtomicFile::write(path(), QByteArrayList{QByteArray(3000, 'p'), QByteArray(300 * 1024, 'q')}))
        << "nor does a file in parts";
    EXPECT_EQ(contents(path()), original);
    EXPECT_EQ(filesIn(disk.path() + QStringLiteral("/Kestrova")), QStringList{QStringLiteral("defaults.json")});
    const QStringList lines = log.lines(QStringLiteral("storage"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("No space left on device"))) << lines.first().toStdString();

    disk.free();
    EXPECT_TRUE(AtomicFile::write(path(), "tiny")) << "saving recovers once there is room";
    EXPECT_EQ(contents(path()), QByteArray("tiny"));
}

TEST_F(OnAFullDisk, TheSettingsSurviveASaveThatDoesNotFit)
{
    {
        // The scope ends this store before the bytes are read below: a store saves once more when
        // it is destroyed, and here that has to happen while there is room.
        Defaults store(path(), time);
        store.set(QStringLiteral("setting.name"), QStringLiteral("Барсик"));
        store.set(QStringLiteral("timer.last"), qint64(300));
        ASSERT_TRUE(store.save());
    }
    const QByteArray saved = contents(path());
    ASSERT_TRUE(disk.fill());
    {
        Defaults store(path(), time);
        store.set(QStringLiteral("setting.name"), QStringLiteral("Мурзик"));
        EXPECT_FALSE(store.save());
    } // and once more on the way out
    EXPECT_EQ(contents(path()), saved);
    // A third store sees just what the file holds: the name from before the disk was filled, not
    // the one set in memory since, and the timer value saved with it.
    Defaults reread(path(), time);
    EXPECT_EQ(reread.string(QStringLiteral("setting.name")), QStringLiteral("Барсик"));
    EXPECT_EQ(reread.integer(QStringLiteral("timer.last")), 300);
}

} // namespace
