#include "support/PrivateBus.h"

#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QRandomGenerator>

namespace {
const QString servicesName = QStringLiteral("private-bus-services");
}

PrivateBus::PrivateBus()
{
    // An abstract socket: nothing on disk for a killed daemon to leave, and
    // no folder's name (spaces, letters past ASCII, its length) in the address.
    const QString socket =
        QStringLiteral("kestrova-test-bus-%1").arg(QRandomGenerator::system()->generate64(), 0, 36);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                   QStringLiteral("--address=unix:abstract=") + socket, QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted())
        return;
    // A loaded machine may take its time: what is waited for is the address.
    const QDeadlineTimer deadline(120'000);
    while (!daemon_.canReadLine())
        if (deadline.hasExpired() || !daemon_.waitForReadyRead(int(deadline.remainingTime())))
            return;
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    services_ = connect(servicesName);
    thread_.start();
}

PrivateBus::~PrivateBus()
{
    services_.reset();
    for (const QString& name : std::as_const(connections_))
        QDBusConnection::disconnectFromBus(name);
    thread_.quit();
    thread_.wait();
    daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::client(const QString& name)
{
    if (const auto made = connections_.constFind(name); made != connections_.cend())
        return QDBusConnection(*made);
    return connect(name);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    // libdbus gives a new connection's first question (its Hello) 25 s; a
    // fully loaded machine, swapping, has been seen to take longer, and a
    // name that once failed stays failed: then again under a name of its own.
    for (int attempt = 1;; ++attempt) {
        const QString unique = name + QLatin1Char('#') + QString::number(attempt);
        connections_.insert(name, unique);
        const QDBusConnection connection = QDBusConnection::connectToBus(address_, unique);
        if (connection.isConnected() || attempt == 4 || daemon_.state() != QProcess::Running)
            return connection;
        QDBusConnection::disconnectFromBus(unique);
    }
}

bool PrivateBus::offer(const QString& service, const QString& path, QObject* object)
{
    if (!services_ || !services_->isConnected())
        return false;
    // Registered here first: registering makes children of the object, in this thread.
    const bool registered =
        qobject_cast<QDBusVirtualObject*>(object)
            ? services_->registerVirtualObject(path, static_cast<QDBusVirtualObject*>(object), QDBusConnection::SubPath)
            : services_->registerObject(path, object, QDBusConnection::ExportAllSlots);
    object->moveToThread(&thread_);
    return registered && services_->registerService(service);
}
