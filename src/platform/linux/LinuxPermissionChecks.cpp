#include "platform/linux/LinuxPermissionChecks.h"

#include "platform/core/MainThread.h"
#include "platform/linux/PulseAudioCapture.h"
#include "platform/x11/X11Connection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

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

const QString trayMissing = QStringLiteral("нет области значков (в GNOME — расширение AppIndicator)");

// A question to the bus itself, which answers for every service.
QDBusMessage busQuestion(const char* method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), QLatin1StringView(method));
}

} // namespace

LinuxPermissionChecks::LinuxPermissionChecks(LazyBus session, LazyBus system, QObject* parent)
    : QObject(parent)
    , session_(std::move(session))
    , system_(std::move(system))
{
}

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

void LinuxPermissionChecks::trayHost(Answer answer)
{
    // Never started for the question: a watcher that is not running is no host.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("IsStatusNotifierHostRegistered")});
    get.setAutoStartService(false);
    whenAnswered(session_->asyncCall(get, busTimeoutMs),
                 [answer = std::move(answer)](const QDBusPendingCall& call) {
                     const QDBusPendingReply<QDBusVariant> reply = call;
                     const bool host = reply.isValid() && reply.value().variant().toBool();
                     answer(host || xembedTray(X11::connection()) ? std::nullopt : std::optional(trayMissing));
                 });
}

void LinuxPermissionChecks::systemServices(Answer answer)
{
    QStringList missing;
    if (!session_->isConnected())
        missing << QStringLiteral("сеансовая шина");
    const auto tell = [answer](const QStringList& missing) {
        answer(missing.isEmpty() ? std::nullopt
                                 : std::optional(QStringLiteral("не отвечают: ") + missing.join(QStringLiteral(", "))));
    };
    if (!system_->isConnected()) {
        tell(missing << QStringLiteral("системная шина"));
        return;
    }
    systemNames([missing, tell](const QStringList& names) {
        QStringList all = missing;
        if (!names.contains(QStringLiteral("org.freedesktop.login1")))
            all << QStringLiteral("logind");
        if (!names.contains(QStringLiteral("org.freedesktop.UPower")))
            all << QStringLiteral("UPower");
        tell(all);
    });
}

void LinuxPermissionChecks::locationService(Answer answer)
{
    const std::optional<QString> absent = QStringLiteral("нет службы GeoClue");
    if (!system_->isConnected()) {
        answer(absent);
        return;
    }
    systemNames([answer = std::move(answer), absent](const QStringList& names) {
        answer(names.contains(QStringLiteral("org.freedesktop.GeoClue2")) ? std::nullopt : absent);
    });
}

void LinuxPermissionChecks::systemNames(std::function<void(const QStringList&)> then)
{
    // A service answers when it runs or the bus can start it: both lists are asked at once.
    struct Gathered {
        QStringList names;
        int left = 2;
    };
    const auto gathered = std::make_shared<Gathered>();
    const auto collect = [gathered, then = std::move(then)](const QDBusPendingCall& call) {
        const QDBusPendingReply<QStringList> reply = call;
        if (reply.isValid())
            gathered->names += reply.value();
        if (--gathered->left == 0)
            then(gathered->names);
    };
    whenAnswered(system_->asyncCall(busQuestion("ListNames"), busTimeoutMs), collect);
    whenAnswered(system_->asyncCall(busQuestion("ListActivatableNames"), busTimeoutMs), collect);
}

void LinuxPermissionChecks::whenAnswered(const QDBusPendingCall& call,
                                         std::function<void(const QDBusPendingCall&)> then)
{
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [then = std::move(then)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        then(*w);
    });
}

void LinuxPermissionChecks::audioInput(Answer answer)
{
    // Connecting to the sound server takes a while even when it answers; the
    // page asks every two seconds, so the question never runs on the main thread.
    QThreadPool::globalInstance()->start([answer = std::move(answer), self = QPointer(this)]() mutable {
        const bool present = PulseAudioCapture::inputPresent();
        MainThread::post(QCoreApplication::instance(), [answer = std::move(answer), self, present] {
            if (self)
                answer(present ? std::nullopt : std::optional(QStringLiteral("нет микрофона")));
        });
    });
}
