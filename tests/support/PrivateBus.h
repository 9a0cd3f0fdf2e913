#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QThread>

#include <optional>

class QObject;

// A dbus-daemon of the test's own, standing in for the system or session bus,
// with stand-in services that answer from a thread of their own while the
// code under test waits for their replies on the main thread.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when dbus-daemon could not start.
    const QString& address() const { return address_; }
    // A connection for the code under test, the same one for the same
    // name; closed with the bus.
    QDBusConnection client(const QString& name = QStringLiteral("client"));
    // `object` answers as `service` at `path` (a QDBusVirtualObject for the
    // path and everything below it; any other object with its slots). The
    // object moves to the services' thread; it must outlive the bus.
    bool offer(const QString& service, const QString& path, QObject* object);
    // The services' own connection: their signals are sent on it.
    QDBusConnection& services() { return *services_; }

private:
    QDBusConnection connect(const QString& name);

    QProcess daemon_;
    QString address_;
    QThread thread_;
    std::optional<QDBusConnection> services_;
    // The connections made, by the name asked for, under names of their own.
    QHash<QString, QString> connections_;
};
