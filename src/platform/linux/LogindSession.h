#pragma once

#include "platform/desktop/SessionEvents.h"
#include "platform/linux/LazyBus.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

// Sleep and the login session from systemd-logind on the system bus: the
// machine preparing to suspend and coming back (PrepareForSleep), and this
// session's Active and LockedHint properties with its Lock and Unlock
// requests. The screen saver's ActiveChanged on the session bus counts as the
// screens going to sleep. Without a system bus or logind it logs once and
// reports nothing from there. The buses are reached when something first
// listens: nobody does before the tongue's first paint, which connecting to
// them and asking logind would hold up.
class LogindSession final : public SessionEvents {
    Q_OBJECT
public:
    explicit LogindSession(LazyBus system = LazyBus::system(), LazyBus session = LazyBus::session(),
                           QObject* parent = nullptr);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private Q_SLOTS:
    void prepareForSleep(bool start);
    void screenSaverActiveChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void lockRequested();
    void unlockRequested();

private:
    void listen();
    QString findSessionPath();
    void readSessionState();
    void setAsleep(bool suspending, bool screenSaver);
    void setInFront(bool active, bool locked);
    // Sources overlap (a screen saver during suspend): only a change of the
    // combined state is passed on.
    void report(bool was, bool now, void (SessionEvents::*becameTrue)(), void (SessionEvents::*becameFalse)());

    LazyBus system_;
    LazyBus session_;
    bool listening_ = false;
    QString sessionPath_;
    bool suspending_ = false;
    bool screenSaver_ = false;
    bool active_ = true;
    bool locked_ = false;
};
