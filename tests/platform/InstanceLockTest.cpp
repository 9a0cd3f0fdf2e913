#include "platform/storage/InstanceLock.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("kestrova.lock")); }
};

TEST_F(InstanceLockTest, OfTwoCopiesExactlyOneRuns)
{
    InstanceLock first(path());
    InstanceLock second(path());
    EXPECT_EQ(first.tryLock(), InstanceLock::Result::acquired);
    EXPECT_EQ(second.tryLock(), InstanceLock::Result::heldByAnother);
    EXPECT_EQ(second.tryLock(), InstanceLock::Result::heldByAnother) << "asking again changes nothing";
}

TEST_F(InstanceLockTest, TheLockIsFreeOnceItsHolderIsGone)
{
    {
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
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + "\nkestrova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    file.close();

    InstanceLock next(path());
    EXPECT_EQ(next.tryLock(), InstanceLock::Result::acquired);
}

TEST_F(InstanceLockTest, AnotherProcessHoldingItKeepsThisCopyOutUntilItEnds)
{
    // flock(1) holds the same kind of lock for as long as its command runs.
    QProcess holder;
    holder.start(QStringLiteral("flock"), {path(), QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; read line")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    InstanceLock lock(path());
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::heldByAnother);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::acquired);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheLockIsReported)
{
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    InstanceLock lock(dir.filePath(QStringLiteral("file/kestrova.lock")));
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::unavailable);
}

TEST(InstanceLock, LivesInTheRuntimeFolderNamedForTheUser)
{
    const QString path = InstanceLock::standardPath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/kestrova-%1.lock").arg(::getuid()))) << path.toStdString();
}

} // namespace
