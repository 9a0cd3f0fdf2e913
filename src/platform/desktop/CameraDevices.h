#pragma once

#include <QObject>
#include <QStringList>

// The computer's cameras and whether some program is using one.
class CameraDevices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts listening for cameras that come and go (`listChanged`).
    virtual void listenToList() = 0;
    // The cameras now, by device path; empty when they cannot be listed.
    virtual QStringList list() = 0;
    // Listens for programs starting or stopping to use exactly these
    // cameras (`useChanged`), in place of the ones listened to before.
    virtual void listenTo(const QStringList& cameras) = 0;
    // Whether another program uses any of `cameras` now.
    virtual bool anyInUse(const QStringList& cameras) = 0;

Q_SIGNALS:
    void listChanged();
    void useChanged();
};
