#pragma once

#include "platform/storage/RemovableVolumes.h"

#include <QHash>

// Mounted volumes the test lists; ejecting answers at once, with the error
// the test set for that volume.
class FakeRemovableVolumes final : public RemovableVolumes {
public:
    QList<RemovableVolume> mounted() override { return volumes; }
    void eject(const RemovableVolume& volume, std::function<void(const QString& error)> done) override
    {
        ejected.append(volume.id);
        const QString error = failures.value(volume.id);
        if (error.isEmpty())
            volumes.removeAll(volume);
        done(error);
    }

    QList<RemovableVolume> volumes;
    QHash<QString, QString> failures;
    QStringList ejected;
};
