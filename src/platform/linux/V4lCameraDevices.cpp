/*
 * Finds video device nodes in a folder and tells when the set of them or their use may have
 * changed. One event source serves both: listenToList() watches the folder, listenTo() the nodes
 * themselves, and fileEvent() sorts events by watch id into listChanged and useChanged. The
 * signals carry no details; list() and anyInUse() give the state.
 */
#include "platform/linux/V4lCameraDevices.h"

#include "platform/files/FolderListing.h"
#include "platform/linux/InotifyFileEvents.h"
#include "platform/linux/ProcessFiles.h"
#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

bool isCamera(const QString& name) { return name.startsWith(QLatin1String("video")); }

} // namespace

V4lCameraDevices::V4lCameraDevices(QString deviceFolder, QString procFolder, QObject* parent)
    : CameraDevices(parent)
    , deviceFolder_(std::move(deviceFolder))
    , procFolder_(std::move(procFolder))
    , files_(new InotifyFileEvents(this))
{
    connect(files_, &FileEvents::happened, this, &V4lCameraDevices::fileEvent);
}

V4lCameraDevices::~V4lCameraDevices() = default;

void V4lCameraDevices::listenToList()
{
    // Already listening. A failed add leaves the id as it was, so a later call tries again.
    if (folderWatch_ >= 0)
        return;
    const FileEvents::Added added = files_->add(deviceFolder_, FileChange::created | FileChange::deleted);
    if (added.watch)
        folderWatch_ = *added.watch;
    else
        cannotListen(deviceFolder_, added.error);
}

QStringList V4lCameraDevices::list()
{
    QStringList names = FolderListing::names(deviceFolder_, u"video", {}, QDir::AllEntries | QDir::System);
    // video2 before video10.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // The five letters of "video" are cut off: video2 gives 2 and video10 gives 10. A rest
        // that is no number gives 0, and equal numbers fall back to comparing the names.
        const int na = a.mid(5).toInt();
        const int nb = b.mid(5).toInt();
        return na != nb ? na < nb : a < b;
    });
    QStringList paths;
    for (const QString& name : names)
        paths.append(deviceFolder_ + QLatin1Char('/') + name);
    return paths;
}

void V4lCameraDevices::listenTo(const QStringList& cameras)
{
    // The new set replaces the old one whole; an empty list just ends the listening to cameras.
    for (auto it = cameraWatches_.cbegin(); it != cameraWatches_.cend(); ++it)
        files_->remove(it.key());
    cameraWatches_.clear();
    for (const QString& camera : cameras) {
        const FileEvents::Added added = files_->add(camera, FileChange::opened | FileChange::closed);
        if (added.watch)
            cameraWatches_.insert(*added.watch, camera);
        else
            cannotListen(camera, added.error);
    }
}

bool V4lCameraDevices::anyInUse(const QStringList& cameras)
{
    return ProcessFiles::anyHolds(procFolder_, cameras, QCoreApplication::applicationPid());
}

void V4lCameraDevices::fileEvent(const FileEvent& event)
{
    // Events were lost, and with them perhaps a created or deleted node, so the list is reported
    // as changed.
    if (event.change == FileChange::overflow) {
        Q_EMIT listChanged();
        return;
    }
    if (event.watch == folderWatch_) {
        if (isCamera(event.name))
            Q_EMIT listChanged();
    } else if (cameraWatches_.contains(event.watch)) {
        Q_EMIT useChanged();
    }
}

void V4lCameraDevices::cannotListen(const QString& path, const QString& error)
{
    // The camera is then seen only when another change makes the watcher look.
    if (toldCannot_)
        return;
    // One flag serves the folder and the cameras: after the first failure, later ones go unlogged.
    toldCannot_ = true;
    DebugLog::write("camera", "не слушается:", path, error);
}
