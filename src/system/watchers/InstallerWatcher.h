#pragma once

#include "platform/storage/RemovableVolumes.h"
#include "platform/time/Scheduler.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class FileEvents;
struct FileEvent;

// Notices a newly installed program (a new desktop entry in the
// applications folders: every way of installing on Linux ends in one) and
// looks for what it was installed from: an installer file in the download
// folder and a mounted disk image or removable medium with one at its top,
// each named like the program. The hub may then offer to eject the volume
// and move the file to the Trash (`remove`). Started once, never stopped.
class InstallerWatcher final : public QObject {
    Q_OBJECT
public:
    struct Installer {
        QString app;  // the program's name, as the offer shows it
        QString file; // the installer file; empty when none
        std::optional<RemovableVolume> volume;

        friend bool operator==(const Installer&, const Installer&) = default;
    };

    struct Folders {
        QStringList applications; // in the desktop's order: an earlier entry of an id hides a later one
        QString downloads;
    };

    // `files`: this watcher's own.
    InstallerWatcher(std::unique_ptr<FileEvents> files, RemovableVolumes& volumes, Clock& clock,
                     Scheduler& scheduler, Folders folders, QObject* parent = nullptr);
    ~InstallerWatcher() override;

    std::function<void(const Installer&)> onFound;

    void start();
    // Ejects the volume, then moves the file to the Trash; `done` gets true
    // when all went well. A volume that will not eject keeps the file.
    void remove(const Installer& installer, std::function<void(bool)> done);

    // The program's installer for the program `name` that runs `programs`.
    void findInstaller(const QString& name, const QStringList& programs);

    // The first four letters of a name, in lower case: how file names are matched to it.
    static QString key(const QString& name);
    static bool isInstallerName(const QString& name);

    static constexpr double settleTime = 5;
    // Installer files older than a day are not this installation's.
    static constexpr double recentAge = 86'400;

private:
    struct Program {
        QString name;
        QStringList programs;
    };

    // The shown programs by desktop entry id; nothing when a folder that is
    // there cannot be listed.
    std::optional<QMap<QString, Program>> programs();
    void watchFolders();
    void fileEvent(const FileEvent& event);
    void check();
    QStringList installerFiles(const QString& key, const QStringList& programs) const;
    std::optional<RemovableVolume> volumeWith(const QString& key, const QStringList& programs);

    std::unique_ptr<FileEvents> files_;
    RemovableVolumes& volumes_;
    Clock& clock_;
    Scheduler& scheduler_;
    Folders folders_;
    QSet<int> watches_;
    QSet<QString> known_;
    QSet<QString> toldUnreadable_;
    TimerHandle debounce_;
    bool started_ = false;
};
