#pragma once

#include "platform/desktop/CameraDevices.h"

#include <QHash>
#include <QString>

class InotifyFileEvents;
struct FileEvent;

// Cameras as video device nodes (/dev/video*): nodes that come and go in the
// device folder, their opening and closing heard through inotify, and their
// users found among the processes' open files. Both folders can be put
// elsewhere for tests.
class V4lCameraDevices final : public CameraDevices {
    Q_OBJECT
public:
    explicit V4lCameraDevices(QString deviceFolder = QStringLiteral("/dev"),
                              QString procFolder = QStringLiteral("/proc"), QObject* parent = nullptr);
    ~V4lCameraDevices() override;

    void listenToList() override;
    QStringList list() override;
    void listenTo(const QStringList& cameras) override;
    bool anyInUse(const QStringList& cameras) override;

private:
    void fileEvent(const FileEvent& event);
    void cannotListen(const QString& path, const QString& error);

    QString deviceFolder_;
    QString procFolder_;
    InotifyFileEvents* files_;
    int folderWatch_ = -1;
    QHash<int, QString> cameraWatches_;
    bool toldCannot_ = false;
};
