/*
 * Asks NetworkManager over D-Bus for its state and reports it as online or not. start() subscribes
 * to the state signal and to the service's arrival before it asks for the first state, so a change
 * in between is not missed. The signal and the answer to askState() both pass through online() and
 * end in changed().
 */
#include "platform/linux/NetworkManagerReachability.h"

#include "platform/log/DebugLog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString path = QStringLiteral("/org/freedesktop/NetworkManager");
const QString interface = QStringLiteral("org.freedesktop.NetworkManager");
constexpr int callTimeoutMs = 2000;
// NMState: what lies beyond the local network is reachable.
constexpr uint connectedSite = 60;
constexpr uint connectedGlobal = 70;

} // namespace

NetworkManagerReachability::NetworkManagerReachability(LazyBus bus, QObject* parent)
    : NetworkReachability(parent)
    , bus_(std::move(bus))
{
}

bool NetworkManagerReachability::online(uint state)
{
    // online(60) and online(70) give true; another value, such as 50, gives false.
    return state == connectedSite || state == connectedGlobal;
}

bool NetworkManagerReachability::start()
{
    if (started_)
        return true;
    if (!bus_->isConnected()) {
        DebugLog::write("net", "нет системной шины D-Bus: сеть не отслеживается");
        return false;
    }
    // Without a bus this stays false, so a later call tries again; once set, the subscriptions
    // below are not made twice.
    started_ = true;
    bus_->connect(service, path, interface, QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
    // A NetworkManager that starts later, or again, tells its state then.
    auto* arrivals = new QDBusServiceWatcher(service, *bus_, QDBusServiceWatcher::WatchForRegistration, this);
    connect(arrivals, &QDBusServiceWatcher::serviceRegistered, this, &NetworkManagerReachability::askState);
    // The bus itself answers this at once, whatever NetworkManager is doing.
    if (!bus_->interface()->isServiceRegistered(service)) {
        // The subscriptions above stay in place, so a NetworkManager that comes later is still
        // followed.
        DebugLog::write("net", "нет NetworkManager: сеть не отслеживается");
        return false;
    }
    askState();
    return true;
}

void NetworkManagerReachability::stateChanged(uint state)
{
    Q_EMIT changed(online(state));
}

void NetworkManagerReachability::askState()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({interface, QStringLiteral("State")});
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &NetworkManagerReachability::answered);
}

void NetworkManagerReachability::answered(QDBusPendingCallWatcher* call)
{
    // The watcher is still emitting its signal here, so it must not be deleted on the spot.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // An error, a timeout included, reports nothing: listeners keep the last state they heard.
    if (reply.isError())
        return;
    const QVariant state = reply.value().variant();
    // toUInt() gives 0 for what it cannot convert, which would pass for offline, so a value of
    // another type is ignored.
    if (state.metaType() == QMetaType::fromType<uint>())
        Q_EMIT changed(online(state.toUInt()));
}
