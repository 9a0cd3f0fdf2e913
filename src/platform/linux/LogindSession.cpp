/*
 * Turns D-Bus signals about suspend, the screen saver and the login session into events for
 * screens going to sleep or waking and for the session gaining or losing the front. Nothing is
 * connected until connectNotify() sees the first listener and runs listen(). The signal handlers
 * all end in setAsleep() or setInFront(), each of which keeps two flags and combines them.
 * report() then emits only when the combined value flips.
 */
#include "platform/linux/LogindSession.h"

#include "platform/log/DebugLog.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QMetaMethod>

#include <unistd.h>

namespace {

const QString logind = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString userInterface = QStringLiteral("org.freedesktop.login1.User");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Blocks until logind answers. A failure gives an invalid QVariant, which callers must tell apart
// from a property that is false.
QVariant logindProperty(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name)
{
    QDBusInterface properties(logind, path, propertiesInterface, bus);
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), interface, name);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

} // namespace

LogindSession::LogindSession(LazyBus system, LazyBus session, QObject* parent)
    : SessionEvents(parent), system_(std::move(system)), session_(std::move(session))
{
}

void LogindSession::connectNotify(const QMetaMethod& signal)
{
    // Connections to signals declared elsewhere, such as QObject's destroyed, must not reach for
    // the buses.
    if (!listening_ && signal.enclosingMetaObject() == &SessionEvents::staticMetaObject)
        listen();
}

void LogindSession::listen()
{
    // Set before anything can fail, so that a missing bus or session is logged once and not looked
    // for again at each new connection.
    listening_ = true;
    // Desktops that announce their screen saver do it under one of these names.
    for (const QString& saver : {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")})
        session_->connect(QString(), QString(), saver, QStringLiteral("ActiveChanged"), this,
                          SLOT(screenSaverActiveChanged(bool)));

    // An early return keeps what is already connected: without the system bus the screen saver is
    // still followed, and without a session so is suspend.
    if (!system_->isConnected()) {
        DebugLog::write("session", "нет системной шины D-Bus: сон и смена сеанса не отслеживаются");
        return;
    }
    system_->connect(logind, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                     SLOT(prepareForSleep(bool)));

    sessionPath_ = findSessionPath();
    if (sessionPath_.isEmpty()) {
        DebugLog::write("session", "сеанс logind не найден: смена сеанса не отслеживается");
        return;
    }
    // Subscribing comes before readSessionState(), so that a change between the two arrives as a
    // signal instead of being lost.
    system_->connect(logind, sessionPath_, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    system_->connect(logind, sessionPath_, sessionInterface, QStringLiteral("Lock"), this, SLOT(lockRequested()));
    system_->connect(logind, sessionPath_, sessionInterface, QStringLiteral("Unlock"), this, SLOT(unlockRequested()));
    readSessionState();
}

QString LogindSession::findSessionPath()
{
    QDBusInterface manager(logind, managerPath, managerInterface, *system_);
    // The session this process belongs to takes precedence over the user's display session. An
    // empty path is returned when neither is found.
    const QDBusReply<QDBusObjectPath> own = manager.call(QStringLiteral("GetSessionByPID"), quint32(::getpid()));
    if (own.isValid())
        return own.value().path();
    // Started outside a session (from a user service, say): follow the
    // session that shows this user's desktop.
    const QVariant display = logindProperty(*system_, managerPath + QStringLiteral("/user/self"), userInterface,
                                      QStringLiteral("Display"));
    // Display is a structure, which QtDBus leaves marshalled in a QDBusArgument. A failed property
    // read gives an invalid variant and stops here too.
    if (!display.canConvert<QDBusArgument>())
        return {};
    QString id;
    QDBusObjectPath path;
    const QDBusArgument argument = display.value<QDBusArgument>();
    // The fields must be extracted in the order they were marshalled: the session's id, then its
    // object path.
    argument.beginStructure();
    argument >> id >> path;
    argument.endStructure();
    // An empty id means there is no display session, whatever the path holds.
    return id.isEmpty() ? QString() : path.path();
}

// Writes the flags without report(): this is the starting point that later signals are compared
// with, not a change to announce.
void LogindSession::readSessionState()
{
    const QVariant active = logindProperty(*system_, sessionPath_, sessionInterface, QStringLiteral("Active"));
    const QVariant locked = logindProperty(*system_, sessionPath_, sessionInterface, QStringLiteral("LockedHint"));
    // What can't be read counts as in front: active when Active is missing, unlocked when
    // LockedHint is.
    active_ = active.isValid() ? active.toBool() : true;
    locked_ = locked.isValid() && locked.toBool();
}

// Each source sets its own flag and passes the other on as it stands. If the screen saver starts,
// then a suspend begins and ends, and then the saver stops, only the first and last steps are
// reported.
void LogindSession::prepareForSleep(bool start) { setAsleep(start, screenSaver_); }

void LogindSession::screenSaverActiveChanged(bool active) { setAsleep(suspending_, active); }

void LogindSession::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                             const QStringList&)
{
    // The session's object carries other interfaces as well, and this signal is sent for those
    // too.
    if (interface != sessionInterface)
        return;
    // The map holds only what changed, so an absent key falls back on the current flag: LockedHint
    // alone leaves active_ as it was.
    setInFront(changed.value(QStringLiteral("Active"), active_).toBool(),
               changed.value(QStringLiteral("LockedHint"), locked_).toBool());
}

// The request is taken as carried out without waiting for LockedHint. A hint that later says the
// same changes nothing and stays silent.
void LogindSession::lockRequested() { setInFront(active_, true); }

void LogindSession::unlockRequested() { setInFront(active_, false); }

void LogindSession::setAsleep(bool suspending, bool screenSaver)
{
    // The old combination must be taken before the flags are overwritten, or no change would ever
    // be seen.
    const bool wasAsleep = suspending_ || screenSaver_;
    suspending_ = suspending;
    screenSaver_ = screenSaver;
    report(wasAsleep, suspending_ || screenSaver_, &SessionEvents::screensDidSleep, &SessionEvents::screensDidWake);
}

void LogindSession::setInFront(bool active, bool locked)
{
    // In front means active and unlocked. A locked session that also becomes inactive was already
    // out of front, so nothing is reported.
    const bool wasInFront = active_ && !locked_;
    active_ = active;
    locked_ = locked;
    report(wasInFront, active_ && !locked_, &SessionEvents::sessionDidBecomeActive,
           &SessionEvents::sessionDidResignActive);
}

void LogindSession::report(bool was, bool now, void (SessionEvents::*becameTrue)(),
                           void (SessionEvents::*becameFalse)())
{
    // The callers' order of arguments decides the meaning: the first signal is for the combined
    // state becoming true, the second for it becoming false.
    if (now != was)
        (this->*(now ? becameTrue : becameFalse))();
}
