#pragma once

#include "platform/storage/RemovableVolumes.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>

class QDBusPendingCall;

// Volumes from UDisks2 on the system bus: mounted filesystems on loop
// devices (disk images a file manager opened) or on drives that say they are
// removable. Ejecting unmounts the filesystem, then deletes the loop device
// or ejects (else powers off) the drive.
class UDisksVolumes final : public RemovableVolumes {
    Q_OBJECT
public:
    explicit UDisksVolumes(LazyBus bus = LazyBus::system(), QObject* parent = nullptr);

    QList<RemovableVolume> mounted() override;
    void eject(const RemovableVolume& volume, std::function<void(const QString& error)> done) override;

private:
    // Runs `next` with the call's error text (empty on success) once it answers.
    void whenAnswered(const QDBusPendingCall& call, std::function<void(const QString& error)> next);
    // The object to let go of after unmounting `filesystem`, with its
    // interface and method; empty when there is nothing more to do.
    struct Release {
        QString path;
        QString interface;
        QString method;
    };
    Release releaseOf(const QString& filesystem);

    LazyBus bus_;
};
