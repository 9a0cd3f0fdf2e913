#pragma once

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A D-Bus connection made at its first use. Connecting to a bus is a round
// trip through Qt's D-Bus thread (and, without a system bus, a failed one);
// the services that hold a bus need it only after the tongue's first paint,
// so they hold it as this. Copies share the one connection.
class LazyBus {
public:
    // A connection already made (a private bus in tests).
    LazyBus(QDBusConnection connection);
    using Connect = std::function<QDBusConnection()>;
    explicit LazyBus(Connect connect);

    static LazyBus system();
    static LazyBus session();

    QDBusConnection& operator*() const;
    QDBusConnection* operator->() const { return &**this; }

private:
    struct State {
        Connect connect;
        std::once_flag once;
        std::optional<QDBusConnection> connection;
    };
    std::shared_ptr<State> state_;
};
