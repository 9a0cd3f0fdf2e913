#include "support/PrivateBus.h"

#include <QDBusVirtualObject>

namespace {
const QString servicesName = QStringLiteral("private-bus-services");
}

PrivateBus::PrivateBus()
{
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted())
        return;
    while (!daemon_.canReadLine())
        if (!daemon_.waitForReadyRead(10'000))
            return;
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    services_ = QDBusConnection::connectToBus(address_, servicesName);
    thread_.start();
}

PrivateBus::~PrivateBus()
{
    services_.reset();
    QDBusConnection::disconnectFromBus(servicesName);
    for (const QString& name : std::as_const(clients_))
        QDBusConnection::disconnectFromBus(name);
    thread_.quit();
    thread_.wait();
    daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::client(const QString& name)
{
    if (!clients_.contains(name))
        clients_.append(name);
    return QDBusConnection::connectToBus(address_, name);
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
