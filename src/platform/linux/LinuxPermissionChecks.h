#pragma once

#include "platform/system/PermissionChecks.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCall;

// The desktop's answers on Linux: the X server's extensions and window
// manager, the tray's hosts, the D-Bus services and the sound inputs. The
// D-Bus questions are asynchronous and the sound server is asked on a worker
// thread, each waited for at most half a second; an answer still on its way
// when this goes is dropped.
class LinuxPermissionChecks final : public QObject, public PermissionChecks {
    Q_OBJECT
public:
    LinuxPermissionChecks(LazyBus session, LazyBus system, QObject* parent = nullptr);

    std::optional<QString> windowControl() override;
    void audioInput(Answer answer) override;
    void trayHost(Answer answer) override;
    void systemServices(Answer answer) override;
    void locationService(Answer answer) override;

private:
    void whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> then);
    // The system bus's services that run or that it can start, in one list;
    // empty when the bus does not answer.
    void systemNames(std::function<void(const QStringList&)> then);

    LazyBus session_;
    LazyBus system_;
};
