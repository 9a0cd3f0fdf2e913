#include "platform/linux/LazyBus.h"

LazyBus::LazyBus(QDBusConnection connection)
    : LazyBus([connection] { return connection; })
{
}

LazyBus::LazyBus(Connect connect)
    : state_(std::make_shared<State>())
{
    state_->connect = std::move(connect);
}

LazyBus LazyBus::system()
{
    return LazyBus(Connect(&QDBusConnection::systemBus));
}

LazyBus LazyBus::session()
{
    return LazyBus(Connect(&QDBusConnection::sessionBus));
}

QDBusConnection& LazyBus::operator*() const
{
    std::call_once(state_->once, [state = state_.get()] { state->connection.emplace(state->connect()); });
    return *state_->connection;
}
