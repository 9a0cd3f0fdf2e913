#include "platform/linux/GeoClueLocation.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <cmath>
#include <optional>

namespace {

const QString service = QStringLiteral("org.freedesktop.GeoClue2");
const QString managerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString clientInterface = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString locationInterface = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
// The name of our desktop entry, which GeoClue's agent shows when it asks.
const QString desktopId = QStringLiteral("kestrova");
// GClueAccuracyLevel: a city.
constexpr uint cityAccuracy = 4;
constexpr int callTimeoutMs = 10000;

bool isAbsent(const QDBusError& error)
{
    return error.type() == QDBusError::ServiceUnknown ||
           error.type() == QDBusError::UnknownObject || error.type() == QDBusError::UnknownInterface ||
           error.type() == QDBusError::UnknownMethod;
}

std::optional<double> degrees(const QVariantMap& values, const QString& name)
{
    const QVariant value = values.value(name);
    if (value.metaType() != QMetaType::fromType<double>())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

GeoClueLocation::GeoClueLocation(Scheduler& scheduler, LazyBus bus, QObject* parent)
    : LocationSource(parent), scheduler_(scheduler), bus_(std::move(bus))
{
}

GeoClueLocation::~GeoClueLocation()
{
    finish();
}

QDBusPendingCallWatcher* GeoClueLocation::call(const QString& path, const QString& interface, const QString& method,
                                               const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return new QDBusPendingCallWatcher(bus_->asyncCall(message, callTimeoutMs), this);
}

void GeoClueLocation::requestLocation()
{
    if (running_)
        return;
    if (!bus_->isConnected()) {
        setStatus(Status::restricted);
        Q_EMIT failed(QStringLiteral("нет системной шины D-Bus"));
        return;
    }
    running_ = true;
    timeout_ = scheduler_.after(fixTimeout, [this] { fail(QStringLiteral("нет ответа")); });
    if (!client_.isEmpty()) {
        start();
        return;
    }
    connect(call(managerPath, managerInterface, QStringLiteral("GetClient"), {}), &QDBusPendingCallWatcher::finished,
            this, &GeoClueLocation::gotClient);
}

void GeoClueLocation::gotClient(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    if (!running_)
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
        if (isAbsent(reply.error()))
            setStatus(Status::restricted);
        else if (reply.error().type() == QDBusError::AccessDenied)
            setStatus(Status::denied);
        fail(reply.error().message());
        return;
    }
    client_ = reply.value().path();
    bus_->connect(service, client_, clientInterface, QStringLiteral("LocationUpdated"), this,
                  SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath)));
    // Sent before Start, and handled before it: the bus keeps their order.
    setProperty(QStringLiteral("DesktopId"), desktopId);
    setProperty(QStringLiteral("RequestedAccuracyLevel"), cityAccuracy);
    start();
}

void GeoClueLocation::setProperty(const QString& name, const QVariant& value)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, client_, properties, QStringLiteral("Set"));
    message.setArguments({clientInterface, name, QVariant::fromValue(QDBusVariant(value))});
    bus_->asyncCall(message, callTimeoutMs);
}

void GeoClueLocation::start()
{
    connect(call(client_, clientInterface, QStringLiteral("Start"), {}), &QDBusPendingCallWatcher::finished, this,
            &GeoClueLocation::started);
}

void GeoClueLocation::started(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    if (!running_)
        return;
    const QDBusPendingReply<> reply = *watcher;
    if (!reply.isError())
        return; // the fix comes with LocationUpdated
    if (reply.error().type() == QDBusError::AccessDenied)
        setStatus(Status::denied);
    else if (isAbsent(reply.error()))
        client_.clear(); // GeoClue went away and took its client: a new one next time
    fail(reply.error().message());
}

void GeoClueLocation::locationUpdated(const QDBusObjectPath& /*previous*/, const QDBusObjectPath& current)
{
    if (!running_)
        return;
    connect(call(current.path(), properties, QStringLiteral("GetAll"), {locationInterface}),
            &QDBusPendingCallWatcher::finished, this, &GeoClueLocation::gotLocation);
}

void GeoClueLocation::gotLocation(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    if (!running_)
        return;
    const QDBusPendingReply<QVariantMap> reply = *watcher;
    if (reply.isError()) {
        fail(reply.error().message());
        return;
    }
    const auto latitude = degrees(reply.value(), QStringLiteral("Latitude"));
    const auto longitude = degrees(reply.value(), QStringLiteral("Longitude"));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) {
        fail(QStringLiteral("непонятный ответ GeoClue"));
        return;
    }
    // Granted while the request still runs, so a request made on the news joins this one.
    setStatus(Status::authorized);
    finish();
    Q_EMIT located(*latitude, *longitude);
}

void GeoClueLocation::fail(const QString& reason)
{
    finish();
    Q_EMIT failed(reason);
}

void GeoClueLocation::finish()
{
    if (running_ && !client_.isEmpty())
        bus_->asyncCall(QDBusMessage::createMethodCall(service, client_, clientInterface, QStringLiteral("Stop")));
    running_ = false;
    timeout_.cancel();
}

void GeoClueLocation::setStatus(Status status)
{
    if (status_ == status)
        return;
    status_ = status;
    Q_EMIT statusChanged(status);
}
