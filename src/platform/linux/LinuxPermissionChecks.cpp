#include "platform/linux/LinuxPermissionChecks.h"

#include "platform/linux/PulseAudioCapture.h"
#include "platform/x11/X11Connection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QStringList>

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int busTimeoutMs = 500;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool hasXInput2(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    // An XI 2 request, not a version query: asking for a lower version than
    // Qt's own (2.2) is an error on current servers.
    const Reply<xcb_input_xi_query_device_reply_t> masters(
        xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL_MASTER), nullptr),
        &std::free);
    return masters != nullptr;
}

// The window a property of `window` names, 0 when none.
xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// An EWMH window manager names its check window on the root and on itself.
bool hasEwmhManager(xcb_connection_t* c)
{
    const xcb_atom_t check = X11::atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t window = windowProperty(c, X11::rootWindow(), check);
    return window != 0 && windowProperty(c, window, check) == window;
}

bool xembedTray(xcb_connection_t* c)
{
    if (!c)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, X11::atom("_NET_SYSTEM_TRAY_S0")), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

bool statusNotifierHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return false;
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
    watcher.setTimeout(busTimeoutMs);
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}

bool answers(QDBusConnection bus, const QString& service)
{
    QDBusConnectionInterface* driver = bus.interface();
    if (!driver)
        return false;
    if (driver->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = driver->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

} // namespace

std::optional<QString> LinuxPermissionChecks::windowControl()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("сеанс Wayland: чужие окна не двигаются");
    xcb_connection_t* c = X11::connection();
    if (!c)
        return QStringLiteral("нет X11");
    QStringList missing;
    if (!hasXInput2(c))
        missing << QStringLiteral("XInput 2");
    if (!X11::hasXTest())
        missing << QStringLiteral("XTEST");
    if (!hasEwmhManager(c))
        missing << QStringLiteral("оконного менеджера EWMH");
    if (missing.isEmpty())
        return std::nullopt;
    return QStringLiteral("нет: ") + missing.join(QStringLiteral(", "));
}

std::optional<QString> LinuxPermissionChecks::trayHost()
{
    if (statusNotifierHost() || xembedTray(X11::connection()))
        return std::nullopt;
    return QStringLiteral("нет области значков (в GNOME — расширение AppIndicator)");
}

std::optional<QString> LinuxPermissionChecks::systemServices()
{
    QStringList missing;
    const QDBusConnection session = QDBusConnection::sessionBus();
    const QDBusConnection system = QDBusConnection::systemBus();
    if (!session.isConnected())
        missing << QStringLiteral("сеансовая шина");
    if (!system.isConnected()) {
        missing << QStringLiteral("системная шина");
    } else {
        if (!answers(system, QStringLiteral("org.freedesktop.login1")))
            missing << QStringLiteral("logind");
        if (!answers(system, QStringLiteral("org.freedesktop.UPower")))
            missing << QStringLiteral("UPower");
    }
    if (missing.isEmpty())
        return std::nullopt;
    return QStringLiteral("не отвечают: ") + missing.join(QStringLiteral(", "));
}

bool LinuxPermissionChecks::audioInput() { return PulseAudioCapture::inputPresent(); }
