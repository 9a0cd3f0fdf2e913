#pragma once

#include "platform/core/NamedEnum.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class Clock;
class DesktopWindows;
class FileEvents;
class PowerSource;
class Scheduler;
class SoundServer;
struct FileEvent;

NAMED_ENUM(SystemEventKind, lowBattery, headphones, screenshot, recording, charging, captureTool)

// One thing the system did that the cat may answer.
struct SystemEvent {
    SystemEventKind kind = SystemEventKind::charging;
    int percent = 0; // lowBattery: the charge, 0-100
    QString device;  // headphones: the output's name, empty when unreadable
    QString path;    // screenshot, recording: the file (a screenshot's may be unknown: empty)

    static SystemEvent lowBattery(int percent) { return {SystemEventKind::lowBattery, percent, {}, {}}; }
    static SystemEvent headphones(const QString& device) { return {SystemEventKind::headphones, 0, device, {}}; }
    static SystemEvent screenshot(const QString& path) { return {SystemEventKind::screenshot, 0, {}, path}; }
    static SystemEvent recording(const QString& path) { return {SystemEventKind::recording, 0, {}, path}; }
    static SystemEvent charging() { return {SystemEventKind::charging, 0, {}, {}}; }
    static SystemEvent captureTool() { return {SystemEventKind::captureTool, 0, {}, {}}; }

    friend bool operator==(const SystemEvent&, const SystemEvent&) = default;
};

// Turns the battery running low, power connected, a headset becoming the
// output, a new screenshot or screen recording and the screenshot tool being
// opened into one callback for the hub. It consults no switch: the hub
// decides what the cat makes of each event. Started once, never stopped.
class SystemWatcher final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        PowerSource& power;
        SoundServer& sound;
        DesktopWindows& windows;
    };

    // `files`: this watcher's own; `captureFolders`: where screenshot tools
    // save (see `captureFolders()`).
    SystemWatcher(Services services, std::unique_ptr<FileEvents> files, QStringList captureFolders,
                  QObject* parent = nullptr);
    ~SystemWatcher() override;

    std::function<void(const SystemEvent&)> onEvent;

    void start();

    // The user's pictures and videos folders: screenshot tools save there or
    // in a subfolder of their own.
    static QStringList captureFolders();
    // Subfolders of those that screenshot and screencast tools make.
    static const QStringList& captureSubfolders();
    // Whether a file of this name is a screenshot tool's picture or recording.
    static bool isCaptureName(const QString& name);
    static bool isRecording(const QString& name);
    // Whether a new window of this WM_CLASS belongs to a screenshot tool.
    static bool isCaptureTool(const QString& instance, const QString& windowClass);

    // A screenshot counts when its file is younger than this.
    static constexpr double freshness = 15;

private:
    void deliver(const SystemEvent& event);
    void startPower();
    void powerChanged();
    void startAudio();
    void outputChanged();
    void startScreenshots();
    void watchCaptureFolder(const QString& folder, bool makesSubfolders);
    void captureFileEvent(const FileEvent& event);
    void captureFileAppeared(const QString& path);
    void startCaptureTool();
    void captureToolOpened();

    Services services_;
    std::unique_ptr<FileEvents> files_;
    QStringList captureFolders_;
    // The power source's last word: external power or battery; nothing before the first check.
    std::optional<bool> onAC_;
    // 100: both warnings armed; 20 or 10: that warning was given.
    int warnedAt_ = 100;
    QString outputName_;
    // Capture folders by watch; those that may get new tool subfolders are marked.
    QHash<int, QString> captureWatches_;
    QHash<int, bool> makesSubfolders_;
    // Files already reported, with when: a tool may close a file more than once.
    QHash<QString, double> reported_;
    // Uptimes; the first comparisons always pass.
    double lastCaptureTool_ = -std::numeric_limits<double>::infinity();
    double lastShot_ = -std::numeric_limits<double>::infinity();
    bool started_ = false;
};
