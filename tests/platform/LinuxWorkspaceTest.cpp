#include "platform/linux/LinuxWorkspace.h"
#include "support/PrivateBus.h"
#include "support/VirtualTime.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

// A file manager on the bus: it shows the items it is asked to show.
class FakeFileManager final : public QDBusVirtualObject {
public:
    QStringList shown() const
    {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        {
            const std::lock_guard lock(mutex_);
            shown_ += message.arguments().value(0).toStringList();
        }
        connection.send(message.createReply());
        return true;
    }

private:
    mutable std::mutex mutex_;
    QStringList shown_;
};

// A watched open with an xdg-open of the test's own first on PATH: what it
// was given goes into a file, and the test says how it ends.
class LinuxWorkspaceTest : public ::testing::Test {
protected:
    QTemporaryDir bin;
    QByteArray oldPath = qgetenv("PATH");
    VirtualTime time;
    LinuxWorkspace workspace{time};

    void TearDown() override { qputenv("PATH", oldPath); }

    QString given() const { return bin.filePath(QStringLiteral("given")); }
    // An xdg-open that writes down its arguments, then runs `ending`; none
    // on PATH at all for an empty `ending`.
    void opener(const QByteArray& ending)
    {
        qputenv("PATH", QFile::encodeName(bin.path()));
        if (ending.isEmpty())
            return;
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + QFile::encodeName(given()) + "'\n" + ending +
                     "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    struct Heard {
        int times = 0;
        std::optional<QString> failure;

        Workspace::Outcome outcome(const std::shared_ptr<Heard>& self) const
        {
            return [self](const std::optional<QString>& failure) {
                ++self->times;
                self->failure = failure;
            };
        }
    };
    std::shared_ptr<Heard> open(const QUrl& url, bool* started = nullptr)
    {
        auto heard = std::make_shared<Heard>();
        const bool ok = workspace.openUrl(url, [heard](const std::optional<QString>& failure) {
            ++heard->times;
            heard->failure = failure;
        });
        if (started)
            *started = ok;
        return heard;
    }
    static bool cameOnce(const std::shared_ptr<Heard>& heard)
    {
        // xdg-open runs on its own: the outcome is what came within the time.
        (void)QTest::qWaitFor([&] { return heard->times > 0; }, 10000);
        QCoreApplication::processEvents();
        return heard->times == 1;
    }
};

TEST_F(LinuxWorkspaceTest, AWatchedOpenHearsWhetherXdgOpenFoundAWay)
{
    const struct {
        const char* name;
        QByteArray ending;
        std::optional<QString> failure;
    } cases[]{
        {"a handler took it", "exit 0", std::nullopt},
        {"no method", "echo \"xdg-open: no method available\" >&2; exit 3",
         QStringLiteral("xdg-open не нашёл, чем открыть (код 3)")},
        {"the handler failed", "exit 4", QStringLiteral("xdg-open: код 4")},
        {"killed", "kill -9 $$", QStringLiteral("xdg-open упал")},
    };
    const QUrl url(QStringLiteral("https://meet.example.org/a b?x=1;rm -rf ~&y='2'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opener(c.ending);
        bool started = false;
        const auto heard = open(url, &started);
        EXPECT_TRUE(started);
        ASSERT_TRUE(cameOnce(heard));
        EXPECT_EQ(heard->failure, c.failure);
        QFile file(given());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("1|") + url.toString(QUrl::FullyEncoded) + u'|')
            << "one argument, no shell's reading of it";
    }
}

TEST_F(LinuxWorkspaceTest, WithoutXdgOpenTheOutcomeComesAtOnce)
{
    opener({});
    bool started = true;
    const auto heard = open(QUrl(QStringLiteral("https://meet.example.org/abc")), &started);
    EXPECT_FALSE(started);
    EXPECT_EQ(heard->times, 1);
    EXPECT_EQ(heard->failure, QStringLiteral("нет xdg-open"));
}

// xdg-open waits for a browser it ran in the foreground and ends with its
// status: an error long after the open is the browser's end, not the URL's.
TEST_F(LinuxWorkspaceTest, AnErrorAfterTheAnswerTimeIsNoFailure)
{
    const QString gate = bin.filePath(QStringLiteral("gate"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    opener("read line < '" + QFile::encodeName(gate) + "'; exit 4");
    for (const double after : {LinuxWorkspace::answerSeconds - 1, LinuxWorkspace::answerSeconds + 1}) {
        SCOPED_TRACE(after);
        const auto heard = open(QUrl(QStringLiteral("https://meet.example.org/abc")));
        time.advance(after);
        QFile release(gate);
        ASSERT_TRUE(release.open(QIODevice::WriteOnly));
        release.write("go\n");
        release.close();
        ASSERT_TRUE(cameOnce(heard));
        EXPECT_EQ(heard->failure.has_value(), after < LinuxWorkspace::answerSeconds);
    }
}

// A file is shown by the file manager on the bus; with none there, its
// folder goes to xdg-open, and either way the click's outcome is heard
// without the main thread waiting on the bus.
TEST_F(LinuxWorkspaceTest, ARevealAsksTheFileManagerElseOpensTheFolder)
{
    FakeFileManager manager; // offered later; it outlives the bus
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    LinuxWorkspace revealing(time, bus.client());
    QDir(bin.path()).mkdir(QStringLiteral("Фото"));
    const QString photo = bin.filePath(QStringLiteral("Фото/кот 1.png"));
    const QString folderUrl =
        QUrl::fromLocalFile(bin.filePath(QStringLiteral("Фото"))).toString(QUrl::FullyEncoded);

    opener("exit 3");
    auto heard = std::make_shared<Heard>();
    revealing.revealFile(photo, heard->outcome(heard));
    EXPECT_EQ(heard->times, 0) << "the bus is not waited for";
    ASSERT_TRUE(cameOnce(heard));
    EXPECT_EQ(heard->failure, QStringLiteral("xdg-open не нашёл, чем открыть (код 3)"));
    QFile file(given());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("1|") + folderUrl + u'|')
        << "no file manager: the folder";
    file.remove();

    ASSERT_TRUE(bus.offer(QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    heard = std::make_shared<Heard>();
    revealing.revealFile(photo, heard->outcome(heard));
    ASSERT_TRUE(cameOnce(heard));
    EXPECT_EQ(heard->failure, std::nullopt);
    EXPECT_EQ(manager.shown(), QStringList{QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(QFile::exists(given())) << "xdg-open not asked";
}

} // namespace
