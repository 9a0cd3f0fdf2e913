#include "app/SingleInstance.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/InstanceLock.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <unistd.h>

namespace {

// The locks a start takes.
struct Copy {
    InstanceLock session;
    InstanceLock data{InstanceLock::dataFolderPath()};
    SingleInstance::Verdict claim() { return SingleInstance::claim(session, data); }
};

TEST(SingleInstance, TheFirstCopyRunsQuietly)
{
    LogCapture log;
    Copy copy;
    const SingleInstance::Verdict verdict = copy.claim();
    EXPECT_TRUE(verdict.refusal.isEmpty());
    EXPECT_TRUE(verdict.without.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

// A second copy of the same session says why it quits in one line (the
// start prints it) and writes nothing: the running copy's log, marker and
// previous-run record are its own. The cat on the screen shows that one runs.
TEST(SingleInstance, ASecondCopyRefusesWithoutWritingAnything)
{
    Copy running;
    ASSERT_TRUE(running.claim().refusal.isEmpty());
    LogCapture log;
    Copy second;
    const SingleInstance::Verdict verdict = second.claim();
    EXPECT_EQ(verdict.refusal, QStringLiteral("кот уже запущен — вторая копия закрывается"));
    EXPECT_FALSE(verdict.shown);
    EXPECT_EQ(verdict.status, 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

// Two sessions of one user, each with a runtime folder of its own (a second
// login, a nested or a remote desktop), over one home: the copy of the second
// gives way, or the two would save over each other's notes and history. Its
// screen has no cat to show that one runs: a window says so.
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
        ASSERT_TRUE(first.claim().refusal.isEmpty());
        const std::unique_ptr<Copy> second = inOtherSession();
        ASSERT_NE(second->session.path(), first.session.path());
        LogCapture log;
        const SingleInstance::Verdict verdict = second->claim();
        EXPECT_EQ(verdict.refusal,
                  QStringLiteral("кот уже запущен с той же папкой данных (%1) — вторая копия закрывается")
                      .arg(AppPaths::dataFolder()));
        EXPECT_TRUE(verdict.shown);
        EXPECT_EQ(verdict.status, 0);
        EXPECT_TRUE(log.lines().isEmpty());
    }
    EXPECT_TRUE(inOtherSession()->claim().refusal.isEmpty()) << "once the first copy has ended";
}

// Where the data folder's lock cannot be had, two copies could run over the
// same files: the cat does not start, says why and what to do, in a window
// too. A data folder that takes no file (read-only) has no lock to give, and
// nothing is saved there: the cat runs, and the log says it runs without.
TEST(SingleInstance, ACopyThatCannotLockItsDataDoesNotStartUnlessNothingCanBeSavedThere)
{
    const QString data = QFileInfo(InstanceLock::dataFolderPath()).path();
    const QString lockFile = data + QStringLiteral("/.lock");
    const QByteArray folder = QFile::encodeName(data);
    // The link's own folder: a link's removal must never reach what it points at.
    const QString linked = data + QStringLiteral("/linked");
    const auto clear = [&] {
        ::chmod(folder.constData(), 0700);
        if (!QFileInfo(lockFile).isSymLink())
            QDir(lockFile).removeRecursively();
        QFile::remove(lockFile);
    };
    const bool root = ::getuid() == 0;
    const struct {
        const char* what;
        std::function<void()> made;
        QString refusal; // empty: runs
        bool needsRoot = false;
    } cases[] = {
        {"a folder", [&] { QDir().mkpath(lockFile + QStringLiteral("/inside")); },
         QStringLiteral(
             "кот не запускается, чтобы две копии не писали в одни файлы: на месте файла блокировки %1 "
             "папка — удалите её и запустите кота снова")
             .arg(lockFile)},
        {"a link",
         [&] {
             QDir().mkpath(linked);
             QFile::link(linked, lockFile);
         },
         QStringLiteral(
             "кот не запускается, чтобы две копии не писали в одни файлы: на месте файла блокировки %1 "
             "ссылка — удалите её и запустите кота снова")
             .arg(lockFile)},
        {"another user's file",
         [&] {
             QFile(lockFile).open(QIODevice::WriteOnly);
             ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), 65534, 65534), 0);
         },
         QStringLiteral("кот не запускается, чтобы две копии не писали в одни файлы: файл блокировки %1 "
                        "принадлежит другому пользователю — удалите его и запустите кота снова")
             .arg(lockFile),
         true},
        {"a read-only folder", [&] { ::chmod(folder.constData(), 0555); }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            std::cout << "skipped " << c.what << ": only root can give a file to another user\n";
            continue;
        }
        clear();
        c.made();
        LogCapture log;
        Copy copy;
        const SingleInstance::Verdict verdict = copy.claim();
        EXPECT_EQ(verdict.refusal, c.refusal);
        EXPECT_EQ(verdict.shown, !c.refusal.isEmpty());
        EXPECT_EQ(verdict.status, c.refusal.isEmpty() ? 0 : 1);
        EXPECT_TRUE(log.lines().isEmpty()) << "nothing logged before the log is the running copy's";
        if (c.refusal.isEmpty() && !root) {
            EXPECT_EQ(verdict.without,
                      QStringList{QStringLiteral("не удалось взять блокировку %1 — кот запускается без неё")
                                      .arg(lockFile)});
        }
    }
    clear();
    QDir(linked).removeRecursively();
}

TEST(SingleInstance, WithoutASessionLockTheCopyRunsOnItsDataLock)
{
    const QString blocked = AppPaths::runtimeFolder().value() + QStringLiteral("/not-a-folder");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    InstanceLock session(blocked + QStringLiteral("/kestrova.lock"));
    InstanceLock data(InstanceLock::dataFolderPath());
    const SingleInstance::Verdict verdict = SingleInstance::claim(session, data);
    EXPECT_TRUE(verdict.refusal.isEmpty());
    EXPECT_EQ(verdict.without,
              QStringList{QStringLiteral("не удалось взять блокировку %1/kestrova.lock — кот "
                                         "запускается без неё")
                              .arg(blocked)});
    Copy second;
    EXPECT_FALSE(second.claim().refusal.isEmpty()) << "the data lock still keeps a second copy out";
}

} // namespace
