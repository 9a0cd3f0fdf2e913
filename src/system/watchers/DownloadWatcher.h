#pragma once

#include "platform/time/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class FileEvents;
struct FileEvent;

// Notices downloads finishing in the download folder: a browser's partial
// file (.download, .crdownload, .part) goes away, and the finished file is
// the one it was renamed to, the one named like it without its last
// extension, or else the newest file made in the last 15 s. Watches only
// while the "downloads" switch is on, and follows it on every change of the
// user defaults.
class DownloadWatcher final : public QObject {
    Q_OBJECT
public:
    // `files`: this watcher's own.
    DownloadWatcher(std::unique_ptr<FileEvents> files, Clock& clock, Scheduler& scheduler, QString folder,
                    QObject* parent = nullptr);
    ~DownloadWatcher() override;

    std::function<void(const QString& path)> onFinished;

    void start();
    void stop();
    bool watching() const { return watch_.has_value(); }
    // The partial downloads seen, by name.
    QStringList active() const { return active_.keys(); }

    static bool isPartial(const QString& name);

    static constexpr double pollInterval = 2;
    static constexpr double retryAfter = 60;
    static constexpr double freshness = 15;

private:
    void fileEvent(const FileEvent& event);
    QStringList partials() const;
    void scan();
    std::optional<QString> finished(const QString& name);
    void updatePoll();

    std::unique_ptr<FileEvents> files_;
    Clock& clock_;
    Scheduler& scheduler_;
    QString dir_;
    std::optional<int> watch_;
    TimerHandle poll_;
    // Partial downloads seen, with the uptime each was first seen at.
    QHash<QString, double> active_;
    // Renames heard: the name moved away by its cookie, until its arrival is heard...
    QHash<quint32, QString> movedAway_;
    // ...and then the partial's new name, until the partial is looked for.
    QHash<QString, QString> renamedTo_;
    std::optional<double> failedAt_;
};
