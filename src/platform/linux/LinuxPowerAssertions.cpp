#include "platform/linux/LinuxPowerAssertions.h"

#include "platform/x11/X11Windows.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

#include <utility>

namespace {

// Every read of the quiet verdict asks anew on the main thread: a bus
// service that hangs must not stall it for long.
constexpr int callTimeoutMs = 250;

std::optional<QDBusMessage> call(const QDBusConnection& bus, const QString& service, const QString& path,
                                 const QString& interface, const QString& method, const char* signature)
{
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(service, path, interface, method),
                                        QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(signature))
        return std::nullopt;
    return reply;
}

} // namespace

bool LinuxPowerAssertions::logindKeepsDisplayAwake(const QString& what)
{
    return what.split(QLatin1Char(':')).contains(QLatin1String("idle"));
}

bool LinuxPowerAssertions::gnomeKeepsDisplayAwake(quint32 flags)
{
    return (flags & 8u) != 0;
}

LinuxPowerAssertions::LinuxPowerAssertions(LazyBus system, LazyBus session)
    : system_(std::move(system))
    , session_(std::move(session))
{
}

std::optional<std::vector<PowerAssertions::Assertion>> LinuxPowerAssertions::byProcess()
{
    std::vector<Assertion> assertions;
    const bool logind = addLogind(assertions);
    const bool gnome = addGnome(assertions);
    if (!logind && !gnome)
        return std::nullopt;
    return assertions;
}

bool LinuxPowerAssertions::addLogind(std::vector<Assertion>& into)
{
    const auto reply =
        call(*system_, QStringLiteral("org.freedesktop.login1"),
             QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
             QStringLiteral("ListInhibitors"), "a(ssssuu)");
    if (!reply)
        return false;
    const QDBusArgument list = reply->arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        quint32 uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        into.push_back({qint64(pid), logindKeepsDisplayAwake(what)});
    }
    list.endArray();
    return true;
}

bool LinuxPowerAssertions::addGnome(std::vector<Assertion>& into)
{
    const QDBusConnection& bus = *session_;
    const QString service = QStringLiteral("org.gnome.SessionManager");
    const auto reply = call(bus, service, QStringLiteral("/org/gnome/SessionManager"), service,
                            QStringLiteral("GetInhibitors"), "ao");
    if (!reply)
        return false;
    const QString inhibitor = QStringLiteral("org.gnome.SessionManager.Inhibitor");
    const QDBusArgument paths = reply->arguments().at(0).value<QDBusArgument>();
    paths.beginArray();
    while (!paths.atEnd()) {
        QDBusObjectPath path;
        paths >> path;
        const auto flags = call(bus, service, path.path(), inhibitor, QStringLiteral("GetFlags"), "u");
        const auto window = call(bus, service, path.path(), inhibitor, QStringLiteral("GetToplevelXid"), "u");
        if (!flags || !window)
            continue;
        const auto pid = X11::windowProcess(window->arguments().at(0).toUInt());
        if (pid)
            into.push_back({*pid, gnomeKeepsDisplayAwake(flags->arguments().at(0).toUInt())});
    }
    paths.endArray();
    return true;
}
