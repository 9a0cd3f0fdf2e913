/*
 * Checks that one copy of the program runs at a time, and in which folder the lock file may lie.
 * The first tests take an InstanceLock on a path of their own, against a second lock in this
 * process or against flock(1) in another one. The later ones arrange the environment and the
 * folders first, then ask AppPaths or InstanceLock for a path and try to lock it. The results are
 * kept apart throughout: held by another copy, unusable because of what lies in the file's place,
 * and unavailable because no lock file can be had.
 */
#include "platform/storage/InstanceLock.h"
#include "platform/storage/AppPaths.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// flock(1) holds the same kind of lock on `file` until its input closes;
// returns once it holds it.
void holdLock(QProcess& holder, const QString& file)
{
    // flock takes the lock before it starts the shell, so the word "held" can only appear once the
    // lock is in place. The shell then waits in `read`; closing its input ends it, and the lock
    // goes with it.
    holder.start(QStringLiteral("flock"), {file, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; read line")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
}

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("kestrova.lock")); }
};

TEST_F(InstanceLockTest, OfTwoCopiesExactlyOneRuns)
{
    InstanceLock first(path());
    // Two locks in one process are enough here: a flock belongs to the opened file, not to the
    // process, so two separate openings shut each other out.
    InstanceLock second(path());
    EXPECT_EQ(first.tryLock(), InstanceLock::Result::acquired);
    EXPECT_EQ(second.tryLock(), InstanceLock::Result::heldByAnother);
    EXPECT_EQ(second.tryLock(), InstanceLock::Result::heldByAnother) << "asking again changes nothing";
}

TEST_F(InstanceLockTest, TheLockIsFreeOnceItsHolderIsGone)
{
    {
        // Leaving the block destroys the holder, which has to free the lock without any call to do
        // so.
        InstanceLock first(path());
        ASSERT_EQ(first.tryLock(), InstanceLock::Result::acquired);
    }
    InstanceLock next(path());
    EXPECT_EQ(next.tryLock(), InstanceLock::Result::acquired);
}

TEST_F(InstanceLockTest, ALockLeftByACopyThatDiedDoesNotCount)
{
    // The file a crashed copy leaves: its process identifier, name and host.
    QProcess ended;
    // A short-lived process supplies an identifier that was real and is no longer running; waiting
    // for its end also reaps it.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + "\nkestrova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    file.close();

    // Nobody has a lock on the file, though it exists and names an owner. Neither its presence nor
    // its contents may count.
    InstanceLock next(path());
    EXPECT_EQ(next.tryLock(), InstanceLock::Result::acquired);
}

// Another process holding the lock keeps this copy out until it ends; a lock
// file of another user's (made where a folder let them) is no lock of this
// user's to take, held or not.
TEST_F(InstanceLockTest, AnotherProcessHoldingItKeepsThisCopyOutUntilItEnds)
{
    const struct {
        const char* file;
        uid_t owner;
        InstanceLock::Result whileHeld;
        InstanceLock::Result afterwards;
    } cases[] = {
        {"the user's own", ::getuid(), InstanceLock::Result::heldByAnother, InstanceLock::Result::acquired},
        {"another user's", 65534, InstanceLock::Result::unusable, InstanceLock::Result::unusable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Giving a file to somebody else is reserved to root, so the second case is left out for
        // an ordinary user.
        if (c.owner != ::getuid() && ::getuid() != 0) {
            std::cout << "skipped " << c.file << ": making another user's file needs root\n";
            continue;
        }
        QFile::remove(path());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), c.owner, c.owner), 0);
        // Open to everybody, so that permissions cannot be what stops the lock; the owner alone
        // makes the difference.
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
        QProcess holder;
        holdLock(holder, path());
        // The same object is asked before and after the holder ends: a failed attempt must leave
        // it able to try again.
        InstanceLock lock(path());
        EXPECT_EQ(lock.tryLock(), c.whileHeld);
        holder.closeWriteChannel();
        // The lock is certain to be free only when the holder has ended, not when its input was
        // closed.
        ASSERT_TRUE(holder.waitForFinished(10000));
        EXPECT_EQ(lock.tryLock(), c.afterwards);
    }
}

// What lies in the lock file's place: a file of the user's locks, also one
// that may only be read (on a read-only disk, or left so); a folder, a link or
// another user's file keeps the lock from being taken, and says which; a
// folder that takes no new file has no lock to give.
TEST_F(InstanceLockTest, WhatLiesInTheLockFilesPlaceDecidesWhetherItLocks)
{
    using Result = InstanceLock::Result;
    using Problem = InstanceLock::Problem;
    const QByteArray file = QFile::encodeName(path());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString real = dir.filePath(QStringLiteral("real"));
    // Sets the mode after the file is closed, so the umask has no say and a read-only file can
    // still be made.
    const auto makeFile = [&](const QString& at, mode_t mode) {
        QFile made(at);
        made.open(QIODevice::WriteOnly);
        made.close();
        ::chmod(QFile::encodeName(at).constData(), mode);
    };
    const bool root = ::getuid() == 0;
    const struct {
        const char* what;
        // Run in the loop below, after the cleaning, and not while the table is built; otherwise
        // the cases would get in each other's way.
        std::function<void()> made;
        Result result;
        Problem problem;
    } cases[] = {
        {"nothing yet", [] {}, Result::acquired, Problem::none},
        {"a file of the user's left read-only", [&] { makeFile(path(), 0400); }, Result::acquired,
         Problem::none},
        {"a read-only folder with the user's read-only file",
         [&] {
             // The file has to come first, as a folder with mode 0555 takes no new one.
             makeFile(path(), 0400);
             ::chmod(folder.constData(), 0555);
         },
         Result::acquired, Problem::none},
        {"a FIFO", [&] { ::mkfifo(file.constData(), 0600); }, Result::acquired, Problem::none},
        {"a folder", [&] { QDir().mkpath(path() + QStringLiteral("/inside")); }, Result::unusable,
         Problem::folder},
        {"a link to a file of the user's",
         [&] {
             makeFile(real, 0600);
             QFile::link(real, path());
         },
         Result::unusable, Problem::link},
        {"a link to nowhere", [&] { QFile::link(real, path()); }, Result::unusable, Problem::link},
        // Root writes into any folder: only a user's folder can be closed to its owner.
        {"a read-only folder without one", [&] { ::chmod(folder.constData(), 0555); },
         root ? Result::acquired : Result::unavailable, Problem::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(folder.constData(), 0700);
        // The folder was opened again just before, since a case may have left it read-only, and
        // then nothing in it could be removed. A folder, a file or a link may lie here, hence the
        // different removals.
        QDir(path()).removeRecursively();
        QFile::remove(path());
        // Has to go as well: the link to nowhere points at this name, and a file left from the
        // case before would give it a target.
        QFile::remove(real);
        c.made();
        InstanceLock lock(path());
        EXPECT_EQ(lock.tryLock(), c.result);
        EXPECT_EQ(lock.problem(), c.problem);
        if (c.result == Result::acquired) {
            // A second lock being refused proves that the first one really holds, also where its
            // file could only be opened for reading.
            InstanceLock second(path());
            EXPECT_EQ(second.tryLock(), Result::heldByAnother) << "it holds";
        }
        if (c.result == Result::unusable) {
            EXPECT_TRUE(QFileInfo(path()).isSymLink() || QFileInfo(path()).isDir())
                << "what is in the way stays";
        }
    }
    ::chmod(folder.constData(), 0700);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheLockIsReported)
{
    // An ordinary file stands where the lock's folder should be, so no lock file can be made
    // there, not even by root.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    InstanceLock lock(dir.filePath(QStringLiteral("file/kestrova.lock")));
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::unavailable);
}

// Without a private runtime folder: the temporary folder and the state
// folder are the test's own, the environment as it was afterwards.
class RuntimeFolderTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    QTemporaryDir state;
    // A null value means that the variable was not set, which is different from empty; the
    // destructor then unsets it again instead of setting it.
    QList<std::pair<const char*, QByteArray>> kept;
    // Owned by the fixture. The destructor ends and deletes them before the temporary folders, as
    // members, are removed.
    QList<QProcess*> holders;

    // Points both places that a runtime folder may come from at folders of the test's own, and
    // takes the private one away, so the choice between the two is what gets tested.
    RuntimeFolderTest()
    {
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
            kept.append({name, qgetenv(name)});
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeFolderTest() override
    {
        for (QProcess* holder : holders) {
            holder->closeWriteChannel();
            holder->waitForFinished(10000);
            delete holder;
        }
        for (const auto& [name, value] : kept)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QString inTemporary() const
    {
        // The first choice; the user's number in the name keeps the users of one temporary folder
        // apart.
        return temporary.filePath(QStringLiteral("kestrova-runtime-%1").arg(::getuid()));
    }
    // The place to fall back on when the folder in the temporary one is refused.
    QString inState() const { return state.path() + QStringLiteral("/Kestrova/runtime"); }

    // Another program holds a lock on `file` until the test ends.
    void hold(const QString& file)
    {
        auto* holder = new QProcess;
        // Listed before the lock is awaited, so the destructor ends the process even if holdLock()
        // fails.
        holders.append(holder);
        holdLock(*holder, file);
    }
};

struct stat statOf(const QString& path)
{
    // Zeroed first, so a missing path gives an empty record. lstat describes a link itself and not
    // its target, which lets the tests notice a link where a folder should be.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

TEST_F(RuntimeFolderTest, TheLockLiesInAFolderOfTheUsersOwnWhateverOthersMadeInTheTemporaryFolder)
{
    // Where the link in one of the cases leads: a folder that anybody may write into.
    const QString open = temporary.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    struct Case {
        const char* name;
        std::function<void()> made; // what others left in the temporary folder
        bool sharedRuntime = false; // XDG_RUNTIME_DIR names the shared temporary folder
        bool movesOn = false;       // the folder in the temporary folder is refused
    };
    const Case cases[] = {
        {"a lock held where it used to lie",
         [&] { hold(temporary.filePath(QStringLiteral("kestrova-%1.lock").arg(::getuid()))); }},
        {"a runtime folder open to all", [] {}, true},
        {"a folder of that name open to all, its lock held",
         [&] {
             QDir().mkpath(inTemporary());
             ::chmod(QFile::encodeName(inTemporary()).constData(), 0777);
             hold(inTemporary() + QStringLiteral("/kestrova-%1.lock").arg(::getuid()));
         },
         false, true},
        {"a link of that name to an open folder", [&] { QFile::link(open, inTemporary()); }, false, true},
        {"a file of that name", [&] { QFile(inTemporary()).open(QIODevice::WriteOnly); }, false, true},
        {"another user's folder of that name",
         [&] {
             QDir().mkpath(inTemporary());
             ::chmod(QFile::encodeName(inTemporary()).constData(), 0700);
             (void)::chown(QFile::encodeName(inTemporary()).constData(), 65534, 65534);
         },
         false, ::getuid() == 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& made : {inTemporary(), inState()}) {
            // Removing the name comes first, because it takes away a link itself; the recursive
            // removal after it then has no link to follow into the open folder.
            QFile::remove(made);
            QDir(made).removeRecursively();
        }
        c.made();
        if (c.sharedRuntime) {
            ::chmod(QFile::encodeName(temporary.path()).constData(), 01777);
            // The folder now has the mode usual for /tmp, writable by all with the sticky bit. It
            // keeps that mode for the cases that follow; the variable is taken away again at the
            // end of this one.
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temporary.path()));
        }
        // Taken before the call, to show afterwards that a refused folder was not changed.
        const struct stat before = statOf(inTemporary());
        const QString expected = c.movesOn ? inState() : inTemporary();

        EXPECT_EQ(AppPaths::runtimeFolder(), std::optional(expected));
        const struct stat chosen = statOf(expected);
        // The chosen folder has to be a real one, closed to others and owned by the user. A link
        // fails the first check, as statOf() does not follow it.
        EXPECT_TRUE(S_ISDIR(chosen.st_mode));
        EXPECT_EQ(chosen.st_mode & 07777, 0700u);
        EXPECT_EQ(chosen.st_uid, ::getuid());
        if (c.movesOn) {
            const struct stat after = statOf(inTemporary());
            // Tightening the mode of a refused folder and then using it would be no way out:
            // others may already have put something into it, as the case with the held lock shows.
            EXPECT_EQ(after.st_mode, before.st_mode) << "what others made is left as it was";
            EXPECT_EQ(after.st_uid, before.st_uid);
        }
        // The standard path has to come from the same choice of folder, and the lock must be free
        // there although another program holds the one in the refused folder.
        InstanceLock lock(InstanceLock::standardPath());
        EXPECT_EQ(QFileInfo(lock.path()).path(), expected);
        EXPECT_EQ(lock.tryLock(), InstanceLock::Result::acquired);
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

TEST_F(RuntimeFolderTest, WithoutAnyFolderOfTheUsersOwnThereIsNoLockToTake)
{
    const QString open = temporary.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    // Both places are now links to the open folder, so the first is refused and there is nothing
    // left to fall back on.
    ASSERT_TRUE(QFile::link(open, inTemporary()));
    // Makes the parent alone; the last part of the name has to stay free for the link.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inState()).path()));
    ASSERT_TRUE(QFile::link(open, inState()));
    EXPECT_EQ(AppPaths::runtimeFolder(), std::nullopt);
    InstanceLock lock(InstanceLock::standardPath());
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::unavailable);
    EXPECT_TRUE(QDir(open).isEmpty()) << "nothing is made through a link";
}

// The data folder's lock lies in it when nobody else may write there, the
// folder being the user's (an older build's 0755 one, or one a link leads
// to); otherwise there is none to take, and the cat starts without it.
TEST(InstanceLock, TheDataFolderHoldsALockOnlyWhenNobodyElseMayWriteThere)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString data = home.filePath(QStringLiteral("Kestrova"));
    // Stands for a data folder kept somewhere else and reached through a link.
    const QString elsewhere = home.filePath(QStringLiteral("disk"));
    const struct {
        const char* what;
        std::function<void()> made;
        bool locked;
    } cases[] = {
        {"none yet", [] {}, true},
        {"an older build's, open to reading", [&] { QDir().mkpath(data), ::chmod(QFile::encodeName(data).constData(), 0755); }, true},
        {"a link to a folder of the user's",
         [&] { QDir().mkpath(elsewhere), ::chmod(QFile::encodeName(elsewhere).constData(), 0700), QFile::link(elsewhere, data); },
         true},
        {"open to all", [&] { QDir().mkpath(data), ::chmod(QFile::encodeName(data).constData(), 0777); }, false},
        {"open to the group", [&] { QDir().mkpath(data), ::chmod(QFile::encodeName(data).constData(), 0770); }, false},
        {"another user's",
         [&] {
             // The change of owner succeeds for root alone. For anybody else the folder stays the
             // user's own, so the lock is expected to be there.
             QDir().mkpath(data);
             (void)::chown(QFile::encodeName(data).constData(), 65534, 65534);
         },
         ::getuid() != 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As a link, the data folder is removed by name here, before the recursive removal could
        // reach through it.
        QFile::remove(data);
        QDir(data).removeRecursively();
        QDir(elsewhere).removeRecursively();
        c.made();
        const QString path = InstanceLock::dataFolderPath();
        // An empty path says that there is no lock to take. A lock made from it reports
        // unavailable, not heldByAnother, so a caller can tell this from a second copy running.
        EXPECT_EQ(path, c.locked ? data + QStringLiteral("/.lock") : QString());
        InstanceLock lock(path);
        EXPECT_EQ(lock.tryLock(), c.locked ? InstanceLock::Result::acquired : InstanceLock::Result::unavailable);
    }
    qputenv("XDG_DATA_HOME", previous);
}

TEST(InstanceLock, LivesInTheRuntimeFolderNamedForTheUser)
{
    // Uses the environment the tests were started in, unlike the tests above, which set up folders
    // of their own.
    const QString path = InstanceLock::standardPath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/kestrova-%1.lock").arg(::getuid()))) << path.toStdString();
}

} // namespace
