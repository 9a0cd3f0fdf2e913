#pragma once

#include "platform/location/LocationSource.h"
#include "platform/time/Scheduler.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>
#include <QDBusObjectPath>

class QDBusPendingCallWatcher;

// The place from GeoClue2 on the system bus: a client of the manager as the
// desktop entry "kestrova" at a city's accuracy, started for each fix and
// stopped once its first LocationUpdated has been read. No GeoClue is
// `restricted`, a refusal of its agent (AccessDenied) `denied`, a fix
// `authorized`. Nothing waits: every call is answered on the event loop.
class GeoClueLocation final : public LocationSource {
    Q_OBJECT
public:
    explicit GeoClueLocation(Scheduler& scheduler, LazyBus bus = LazyBus::system(),
                             QObject* parent = nullptr);
    ~GeoClueLocation() override;

    Status status() const override { return status_; }
    void requestLocation() override;

    // A fix that takes longer is a failure.
    static constexpr double fixTimeout = 30;

private Q_SLOTS:
    void locationUpdated(const QDBusObjectPath& previous, const QDBusObjectPath& current);

private:
    void gotClient(QDBusPendingCallWatcher* call);
    void started(QDBusPendingCallWatcher* call);
    void gotLocation(QDBusPendingCallWatcher* call);
    void start();
    void setProperty(const QString& name, const QVariant& value);
    void fail(const QString& reason);
    void finish();
    void setStatus(Status status);
    QDBusPendingCallWatcher* call(const QString& path, const QString& interface, const QString& method,
                                  const QVariantList& arguments);

    Scheduler& scheduler_;
    LazyBus bus_;
    TimerHandle timeout_;
    Status status_ = Status::notDetermined;
    QString client_;
    bool running_ = false;
};
