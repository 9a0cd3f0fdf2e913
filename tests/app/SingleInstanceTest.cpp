#include "app/SingleInstance.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/InstanceLock.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SingleInstance, TheFirstCopyRunsQuietly)
{
    LogCapture log;
    InstanceLock lock;
    EXPECT_TRUE(SingleInstance::claim(lock));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(SingleInstance, ASecondCopyLogsWhyItQuitsAndLeavesTheRunningCopysMarker)
{
    // The running copy: it holds the lock and its log marker says when it started.
    InstanceLock running;
    ASSERT_TRUE(SingleInstance::claim(running));
    const QString folder = AppPaths::stateFolder();
    QDir().mkpath(folder);
    QFile marker(folder + QStringLiteral("/.running"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("2025-03-01 08:00:00");
    marker.close();

    LogCapture log;
    InstanceLock second;
    EXPECT_FALSE(SingleInstance::claim(second));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("start|кот уже запущен — вторая копия закрывается")});
    EXPECT_EQ(readFile(folder + QStringLiteral("/.running")), QByteArray("2025-03-01 08:00:00"));
    DebugLog::flush();
    EXPECT_TRUE(readFile(DebugLog::folder() + QStringLiteral("/kestrova.log")).contains("[start] === Kestrova "))
        << "the refused copy still leaves its header in the shared log";
}

TEST(SingleInstance, AnUnusableRuntimeFolderDoesNotKeepTheCatFromStarting)
{
    LogCapture log;
    const QString blocked = AppPaths::runtimeFolder().value() + QStringLiteral("/not-a-folder");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    InstanceLock lock(blocked + QStringLiteral("/kestrova.lock"));
    EXPECT_TRUE(SingleInstance::claim(lock));
    ASSERT_EQ(log.lines(QStringLiteral("start")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("start")).first().startsWith(QStringLiteral("не удалось взять блокировку")));
}

} // namespace
