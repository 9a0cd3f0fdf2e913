#pragma once

#include <QObject>
#include <QString>

// The computer's approximate place (a city's accuracy), one fix at a time,
// and whether the user lets the app have it.
class LocationSource : public QObject {
    Q_OBJECT
public:
    // In the order of their logged numbers.
    enum class Status { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
    Q_ENUM(Status)

    using QObject::QObject;

    virtual Status status() const = 0;
    // One fix, asking the user first where the desktop asks. The answer is
    // `located` or `failed`, after `statusChanged` when the asking changed
    // the status. A request while one is under way joins it.
    virtual void requestLocation() = 0;

    // The one rule for the weather, the permissions page and the onboarding:
    // only a source that has given a fix counts as allowed.
    static bool granted(Status status) { return status == Status::authorized; }

Q_SIGNALS:
    void statusChanged(LocationSource::Status status);
    void located(double latitude, double longitude);
    void failed(const QString& reason);
};
