#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// A mounted disk image or removable medium.
struct RemovableVolume {
    QString id;         // the system's name for it, to eject it by
    QString mountPoint; // where its files are

    friend bool operator==(const RemovableVolume&, const RemovableVolume&) = default;
};

// Disk images and removable media that are mounted now, and their ejecting.
class RemovableVolumes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // In the system's order; empty when they cannot be listed.
    virtual QList<RemovableVolume> mounted() = 0;
    // Unmounts the volume and lets go of it (an image is detached, a medium
    // ejected). `done` runs later on the main thread with the reason it
    // failed, or an empty text on success; never once this object is gone.
    virtual void eject(const RemovableVolume& volume, std::function<void(const QString& error)> done) = 0;
};
