// LinuxPowerAssertions against stand-in services on a private bus, which
// plays both the system bus (logind) and the session bus (the GNOME session).

#include "platform/linux/LinuxPowerAssertions.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct Inhibitor {
    QString what, who, why, mode;
    quint32 uid = 0, pid = 0;
};

} // namespace

Q_DECLARE_METATYPE(Inhibitor)

QDBusArgument& operator<<(QDBusArgument& arg, const Inhibitor& i)
{
    arg.beginStructure();
    arg << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Inhibitor& i)
{
    arg.beginStructure();
    arg >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    arg.endStructure();
    return arg;
}

namespace {

class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QList<Inhibitor> inhibitors;
public Q_SLOTS:
    QList<Inhibitor> ListInhibitors() { return inhibitors; }
};

class FakeGnomeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public Q_SLOTS:
    QList<QDBusObjectPath> GetInhibitors()
    {
        return {QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1"))};
    }
};

class FakeGnomeInhibitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.Inhibitor")
public Q_SLOTS:
    quint32 GetFlags() { return 8; }
    quint32 GetToplevelXid() { return 0; }
};

// A private dbus-daemon, the bus of this test process for both roles, and
// the stand-in services answering from a thread of their own while the code
// under test waits for its replies. The daemon lives for the whole suite:
// Qt keeps the process's session and system connections once made, so every
// test must find the same bus; each test offers its services afresh.
class PrivateBus : public ::testing::Test {
protected:
    static inline QProcess* daemon = nullptr;
    QThread serviceThread;
    FakeLogind logind;
    FakeGnomeSession session;
    FakeGnomeInhibitor inhibitor;

    static void SetUpTestSuite()
    {
        daemon = new QProcess;
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1")});
        if (!daemon->waitForStarted() || !daemon->waitForReadyRead(10'000))
            return;
        const QByteArray address = daemon->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    }
    static void TearDownTestSuite()
    {
        daemon->kill();
        daemon->waitForFinished();
        delete daemon;
        daemon = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(daemon->state(), QProcess::Running) << "dbus-daemon did not start";
        qDBusRegisterMetaType<Inhibitor>();
        qDBusRegisterMetaType<QList<Inhibitor>>();
        serviceThread.start();
        for (QObject* o : {static_cast<QObject*>(&logind), static_cast<QObject*>(&session),
                           static_cast<QObject*>(&inhibitor)})
            o->moveToThread(&serviceThread);
    }
    void TearDown() override
    {
        // Dropping the connection takes its names and objects off the bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("services"));
        serviceThread.quit();
        serviceThread.wait();
    }

    void offer(bool withLogind, bool withGnome)
    {
        const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("services"));
        ASSERT_TRUE(bus.isConnected());
        if (withLogind) {
            ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                           QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
        }
        if (withGnome) {
            ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/gnome/SessionManager"), &session,
                                           QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/gnome/SessionManager/Inhibitor1"), &inhibitor,
                                           QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(bus.registerService(QStringLiteral("org.gnome.SessionManager")));
        }
    }
};

TEST_F(PrivateBus, LogindInhibitorsAreReadWithTheirProcesses)
{
    logind.inhibitors = {{QStringLiteral("sleep:idle"), QStringLiteral("mpv"), QStringLiteral("video"),
                          QStringLiteral("block"), 1000, 4100},
                         {QStringLiteral("sleep"), QStringLiteral("backup"), QStringLiteral("copying"),
                          QStringLiteral("delay"), 1000, 4200}};
    offer(true, true);
    LinuxPowerAssertions assertions;
    const auto found = assertions.byProcess();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u) << "a GNOME inhibitor without a window names no process";
    EXPECT_EQ((*found)[0].pid, 4100);
    EXPECT_TRUE((*found)[0].keepsDisplayAwake);
    EXPECT_EQ((*found)[1].pid, 4200);
    EXPECT_FALSE((*found)[1].keepsDisplayAwake);
}

TEST_F(PrivateBus, TheGnomeSessionAloneAnswersTheQuery)
{
    offer(false, true);
    LinuxPowerAssertions assertions;
    const auto found = assertions.byProcess();
    ASSERT_TRUE(found) << "logind missing is no failure while the session answers";
    EXPECT_TRUE(found->empty()) << "its inhibitor gave no window, so no process";
}

TEST_F(PrivateBus, ABusWithoutEitherServiceIsAFailedQuery)
{
    offer(false, false);
    LinuxPowerAssertions assertions;
    EXPECT_FALSE(assertions.byProcess());
}

} // namespace

#include "LinuxPowerAssertionsTest.moc"
