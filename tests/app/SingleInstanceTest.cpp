#include "app/SingleInstance.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/InstanceLock.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The locks a start takes.
struct Copy {
    InstanceLock session;
    InstanceLock data{InstanceLock::dataFolderPath()};
    bool claim() { return SingleInstance::claim(session, data); }
};

TEST(SingleInstance, TheFirstCopyRunsQuietly)
{
    LogCapture log;
    Copy copy;
    EXPECT_TRUE(copy.claim());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(SingleInstance, ASecondCopyLogsWhyItQuitsAndLeavesTheRunningCopysMarker)
{
    // The running copy: it holds the lock and its log marker says when it started.
    Copy running;
    ASSERT_TRUE(running.claim());
    const QString folder = AppPaths::stateFolder();
    QDir().mkpath(folder);
    QFile marker(folder + QStringLiteral("/.running"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("2025-03-01 08:00:00");
    marker.close();

    LogCapture log;
    Copy second;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(second.claim());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kestrova: кот уже запущен — вторая копия закрывается\n");
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("start|кот уже запущен — вторая копия закрывается")});
    EXPECT_EQ(readFile(folder + QStringLiteral("/.running")), QByteArray("2025-03-01 08:00:00"));
    DebugLog::flush();
    EXPECT_TRUE(readFile(DebugLog::folder() + QStringLiteral("/kestrova.log")).contains("[start] === Kestrova "))
        << "the refused copy still leaves its header in the shared log";
}

// Two sessions of one user, each with a runtime folder of its own (a second
// login, a nested or a remote desktop), over one home: the copy of the second
// gives way, or the two would save over each other's notes and history.
TEST(SingleInstance, ACopyOfAnotherSessionOverTheSameDataGivesWay)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir other;
    ASSERT_TRUE(QFile::setPermissions(other.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
    const auto inOtherSession = [&] {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
        auto copy = std::make_unique<Copy>();
        qputenv("XDG_RUNTIME_DIR", runtime);
        return copy;
    };
    {
        Copy first;
        ASSERT_TRUE(first.claim());
        const std::unique_ptr<Copy> second = inOtherSession();
        ASSERT_NE(second->session.path(), first.session.path());
        LogCapture log;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(second->claim());
        const QString said = QStringLiteral("кот уже запущен с той же папкой данных (%1) — вторая копия закрывается")
                                 .arg(AppPaths::dataFolder());
        EXPECT_EQ(QString::fromUtf8(::testing::internal::GetCapturedStderr()), QStringLiteral("kestrova: ") + said + u'\n');
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("start|") + said});
    }
    LogCapture log;
    EXPECT_TRUE(inOtherSession()->claim()) << "once the first copy has ended";
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(SingleInstance, AnUnusableFolderDoesNotKeepTheCatFromStarting)
{
    LogCapture log;
    const QString blocked = AppPaths::runtimeFolder().value() + QStringLiteral("/not-a-folder");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    for (const bool inData : {false, true}) {
        log.clear();
        InstanceLock unusable(blocked + QStringLiteral("/kestrova.lock"));
        Copy copy;
        EXPECT_TRUE(SingleInstance::claim(inData ? copy.session : unusable, inData ? unusable : copy.data));
        ASSERT_EQ(log.lines(QStringLiteral("start")).size(), 1) << inData;
        EXPECT_TRUE(log.lines(QStringLiteral("start")).first().startsWith(QStringLiteral("не удалось взять блокировку")));
    }
}

} // namespace
