// LinuxPowerAssertions against stand-in services on a private bus, which
// plays both the system bus (logind) and the session bus (the GNOME session).

#include "platform/linux/LinuxPowerAssertions.h"

#include "support/PrivateBus.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace {

// One entry of the list that ListInhibitors returns, on the wire a structure of four strings
// followed by two unsigned 32-bit numbers.
struct Inhibitor {
    QString what, who, why, mode;
    quint32 uid = 0, pid = 0;
};

} // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace is closed before it and opened again further down.
Q_DECLARE_METATYPE(Inhibitor)

QDBusArgument& operator<<(QDBusArgument& arg, const Inhibitor& i)
{
    // The order of the fields is the wire format. It has to stay the same as in the reading
    // operator and in what the code under test expects.
    arg.beginStructure();
    arg << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    arg.endStructure();
    return arg;
}

// The fake only sends these entries, but registering a type with Qt D-Bus needs both operators.
const QDBusArgument& operator>>(const QDBusArgument& arg, Inhibitor& i)
{
    arg.beginStructure();
    arg >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    arg.endStructure();
    return arg;
}

namespace {

// The class info gives the D-Bus interface its name and the slot names become the method names, so
// renaming a slot changes what callers can find.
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
        // This path has to match the one at which offer() puts the inhibitor object, or the
        // follow-up calls reach nothing.
        return {QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1"))};
    }
};

class FakeGnomeInhibitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.Inhibitor")
public Q_SLOTS:
    quint32 GetFlags() { return 8; }
    // Zero stands for no window, so this inhibitor cannot be traced to a process and must not
    // appear in the results.
    quint32 GetToplevelXid() { return 0; }
};

// A private bus of each test's own, in both roles.
class LinuxPowerAssertionsTest : public ::testing::Test {
protected:
    FakeLogind logind;
    FakeGnomeSession session;
    FakeGnomeInhibitor inhibitor;
    // Made after the services it offers, and gone before them.
    PrivateBus bus;

    void SetUp() override
    {
        // Both the entry and its list have to be registered before the fake can send a reply made
        // of them.
        qDBusRegisterMetaType<Inhibitor>();
        qDBusRegisterMetaType<QList<Inhibitor>>();
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon is needed";
    }

    LinuxPowerAssertions assertionsOnTheBus() { return LinuxPowerAssertions(bus.client(), bus.client()); }

    // The assertions return from this helper only. If an offer fails, the test is marked as failed
    // but its body still goes on.
    void offer(bool withLogind, bool withGnome)
    {
        if (withLogind) {
            ASSERT_TRUE(bus.offer(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  &logind));
        }
        if (withGnome) {
            const QString service = QStringLiteral("org.gnome.SessionManager");
            ASSERT_TRUE(bus.offer(service, QStringLiteral("/org/gnome/SessionManager"), &session));
            ASSERT_TRUE(bus.offer(service, QStringLiteral("/org/gnome/SessionManager/Inhibitor1"), &inhibitor));
        }
    }
};

TEST_F(LinuxPowerAssertionsTest, LogindInhibitorsAreReadWithTheirProcesses)
{
    // The first entry includes idle and is expected to keep the display awake; the second names
    // only sleep and is not. The results are expected in the order of this list, so index 0 is
    // process 4100.
    logind.inhibitors = {{QStringLiteral("sleep:idle"), QStringLiteral("mpv"), QStringLiteral("video"),
                          QStringLiteral("block"), 1000, 4100},
                         {QStringLiteral("sleep"), QStringLiteral("backup"), QStringLiteral("copying"),
                          QStringLiteral("delay"), 1000, 4200}};
    offer(true, true);
    LinuxPowerAssertions assertions = assertionsOnTheBus();
    const auto found = assertions.byProcess();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u) << "a GNOME inhibitor without a window names no process";
    EXPECT_EQ((*found)[0].pid, 4100);
    EXPECT_TRUE((*found)[0].keepsDisplayAwake);
    EXPECT_EQ((*found)[1].pid, 4200);
    EXPECT_FALSE((*found)[1].keepsDisplayAwake);
}

TEST_F(LinuxPowerAssertionsTest, TheGnomeSessionAloneAnswersTheQuery)
{
    offer(false, true);
    LinuxPowerAssertions assertions = assertionsOnTheBus();
    const auto found = assertions.byProcess();
    ASSERT_TRUE(found) << "logind missing is no failure while the session answers";
    EXPECT_TRUE(found->empty()) << "its inhibitor gave no window, so no process";
}

TEST_F(LinuxPowerAssertionsTest, ABusWithoutEitherServiceIsAFailedQuery)
{
    offer(false, false);
    LinuxPowerAssertions assertions = assertionsOnTheBus();
    // An empty optional means that nobody could be asked, unlike the empty list in the test above,
    // which is a real answer of "no processes".
    EXPECT_FALSE(assertions.byProcess());
}

} // namespace

#include "LinuxPowerAssertionsTest.moc"
