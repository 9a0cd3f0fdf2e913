#pragma once

#include "platform/desktop/CameraDevices.h"

#include <QSet>

// Cameras the test plugs in and turns on; what is listened to is kept.
class FakeCameraDevices final : public CameraDevices {
public:
    void listenToList() override { ++listListeners; }
    QStringList list() override { return unreadable ? QStringList() : cameras; }
    void listenTo(const QStringList& devices) override { listened = devices; }
    bool anyInUse(const QStringList& devices) override
    {
        for (const QString& device : devices)
            if (inUse.contains(device))
                return true;
        return false;
    }

    QStringList cameras;
    QSet<QString> inUse;
    QStringList listened;
    int listListeners = 0;
    bool unreadable = false;

    void plug(const QString& camera, bool used = false)
    {
        cameras.append(camera);
        if (used)
            inUse.insert(camera);
        Q_EMIT listChanged();
    }
    void unplug(const QString& camera)
    {
        cameras.removeAll(camera);
        inUse.remove(camera);
        Q_EMIT listChanged();
    }
    // A program opens or closes the camera: heard only while it is listened to.
    void use(const QString& camera, bool used)
    {
        if (used)
            inUse.insert(camera);
        else
            inUse.remove(camera);
        if (listened.contains(camera))
            Q_EMIT useChanged();
    }
};
