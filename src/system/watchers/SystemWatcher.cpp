/*
 * Turns word from four sources (file events, opened windows, the power source and the sound
 * server) into events that leave through deliver(). Each source has its own chain of methods and
 * its own remembered state, which keeps a repeated signal from being reported twice. Two chains
 * meet: a fresh screenshot sets lastShot_, and the window chain reads it to stay silent when the
 * tool has already done its work. start() may deliver at once, so onEvent has to be set before it.
 */
#include "system/watchers/SystemWatcher.h"

#include "platform/audio/SoundServer.h"
#include "platform/desktop/DesktopWindows.h"
#include "platform/files/FileEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/power/PowerSource.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "system/watchers/FileTimes.h"

#include <QFileInfo>

namespace {

// How screenshot and screencast tools name their files, in English and in
// Russian (GNOME, KDE's Spectacle, Xfce's screenshooter, Kazam, ...).
const QStringList capturePrefixes = {
    QStringLiteral("screenshot"),  QStringLiteral("screen shot"),   QStringLiteral("screencast"),
    QStringLiteral("screen recording"), QStringLiteral("снимок экрана"), QStringLiteral("скриншот"),
    QStringLiteral("скринкаст"),    QStringLiteral("запись экрана"),
};
const QStringList pictureExtensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("webp")};
const QStringList recordingExtensions = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                         QStringLiteral("webm"), QStringLiteral("mkv")};
// The screenshot tools' windows by WM_CLASS (instance or class), lower case.
const QStringList captureTools = {
    QStringLiteral("gnome-screenshot"), QStringLiteral("org.gnome.screenshot"), QStringLiteral("spectacle"),
    QStringLiteral("org.kde.spectacle"), QStringLiteral("flameshot"),          QStringLiteral("ksnip"),
    QStringLiteral("xfce4-screenshooter"), QStringLiteral("shutter"),          QStringLiteral("kazam"),
    QStringLiteral("deepin-screenshot"),   QStringLiteral("mate-screenshot"),  QStringLiteral("screengrab"),
    QStringLiteral("lximage-qt-screenshot"),
};
// Tools that make their own folder inside the pictures or videos folder.
const QStringList toolSubfolders = {QStringLiteral("Screenshots"), QStringLiteral("Снимки экрана"),
                                    QStringLiteral("Screencasts"), QStringLiteral("Скринкасты")};

QString extensionOf(const QString& name) { return QFileInfo(name).suffix().toLower(); }

} // namespace

SystemWatcher::SystemWatcher(Services services, std::unique_ptr<FileEvents> files, QStringList captureFolders,
                             QObject* parent)
    : QObject(parent), services_(services), files_(std::move(files)), captureFolders_(std::move(captureFolders))
{
}

SystemWatcher::~SystemWatcher() = default;

QStringList SystemWatcher::captureFolders()
{
    QStringList folders;
    for (const QString& folder : {AppPaths::picturesFolder(), AppPaths::videosFolder()})
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    return folders;
}

const QStringList& SystemWatcher::captureSubfolders() { return toolSubfolders; }

bool SystemWatcher::isCaptureName(const QString& name)
{
    const QString lower = name.toLower();
    // Name and extension both have to fit: "Screenshot 1.png" passes, while "my screenshot.png"
    // and "Screenshot 1.png.part" do not.
    const bool named = std::any_of(capturePrefixes.cbegin(), capturePrefixes.cend(),
                                   [&](const QString& prefix) { return lower.startsWith(prefix); });
    const QString extension = extensionOf(name);
    return named && (pictureExtensions.contains(extension) || recordingExtensions.contains(extension));
}

bool SystemWatcher::isRecording(const QString& name) { return recordingExtensions.contains(extensionOf(name)); }

bool SystemWatcher::isCaptureTool(const QString& instance, const QString& windowClass)
{
    return captureTools.contains(instance.toLower()) || captureTools.contains(windowClass.toLower());
}

void SystemWatcher::start()
{
    if (started_)
        return;
    started_ = true;
    // The file watches first: reading the sound server's output may wait for
    // its first answer, and a screenshot taken meanwhile must not be missed.
    startScreenshots();
    startCaptureTool();
    startPower();
    startAudio();
}

void SystemWatcher::deliver(const SystemEvent& event)
{
    // Without a callback the event is lost, not kept: the callers have already moved their state
    // on.
    if (onEvent)
        onEvent(event);
}

// Power.

void SystemWatcher::startPower()
{
    if (!services_.power.start())
        return;
    connect(&services_.power, &PowerSource::changed, this, &SystemWatcher::powerChanged);
    // The first reading is taken at once: a low battery is warned of right at the start, but
    // external power is not reported, as no battery reading came before it.
    powerChanged();
}

void SystemWatcher::powerChanged()
{
    const std::optional<PowerSource::Reading> reading = services_.power.read();
    if (!reading)
        return;
    if (reading->external) {
        warnedAt_ = 100;
        // An empty onAC_ does not equal false, so only a real step from battery to external power
        // counts.
        const bool fromBattery = onAC_ == false;
        onAC_ = true;
        if (fromBattery) {
            DebugLog::write("system", "зарядка подключена");
            deliver(SystemEvent::charging());
        }
        return;
    }
    onAC_ = false;
    if (!reading->percent)
        return;
    const int percent = *reading->percent;
    // Each threshold warns once on its first crossing, until power comes back.
    for (const int threshold : {10, 20}) {
        // Going from 10 up finds the lowest threshold reached. On battery, 18 skips 10 and warns
        // at 20; 15 is then silent, as warnedAt_ is 20; 9 warns once more at 10. A drop straight
        // from 25 to 8 gives one warning, and a rise back to 15 gives none, since 10 is not above
        // 20.
        if (percent > threshold)
            continue;
        if (warnedAt_ > threshold) {
            warnedAt_ = threshold;
            DebugLog::write("system", "заряд", percent);
            deliver(SystemEvent::lowBattery(percent));
        }
        return;
    }
}

// The default output.

void SystemWatcher::startAudio()
{
    const std::optional<SoundOutput> output = services_.sound.defaultOutput();
    outputName_ = output ? output->name : QString();
    connect(&services_.sound, &SoundServer::defaultOutputChanged, this, &SystemWatcher::outputChanged);
}

void SystemWatcher::outputChanged()
{
    const std::optional<SoundOutput> output = services_.sound.defaultOutput();
    // Losing the output leaves outputName_ as it was, so the same one coming back is not news.
    if (!output || output->name == outputName_)
        return;
    // The name is stored before the transport is looked at, so going from a headset to the
    // speakers and back reports the headset again. If only external outputs were stored, its name
    // would still be the remembered one.
    outputName_ = output->name;
    if (output->transport != OutputTransport::external)
        return;
    DebugLog::write("system", "новый вывод звука:", output->description);
    deliver(SystemEvent::headphones(output->description));
}

// Screenshots and recordings.

void SystemWatcher::startScreenshots()
{
    connect(files_.get(), &FileEvents::happened, this, &SystemWatcher::captureFileEvent);
    for (const QString& folder : captureFolders_) {
        watchCaptureFolder(folder, true);
        for (const QString& subfolder : toolSubfolders)
            watchCaptureFolder(folder + QLatin1Char('/') + subfolder, false);
    }
    DebugLog::write("screenshots", "слежу", captureWatches_.size());
}

void SystemWatcher::watchCaptureFolder(const QString& folder, bool makesSubfolders)
{
    // A folder that does not exist yet is watched once a tool makes it.
    if (!QFileInfo(folder).isDir())
        return;
    unsigned changes = FileChange::written | FileChange::movedTo;
    if (makesSubfolders)
        changes |= unsigned(FileChange::created);
    const FileEvents::Added added = files_->add(folder, changes);
    if (!added.watch)
        return;
    captureWatches_.insert(*added.watch, folder);
    makesSubfolders_.insert(*added.watch, makesSubfolders);
}

void SystemWatcher::captureFileEvent(const FileEvent& event)
{
    const auto folder = captureWatches_.constFind(event.watch);
    if (folder == captureWatches_.cend() || event.name.isEmpty())
        return;
    const QString path = *folder + QLatin1Char('/') + event.name;
    // A new file may still be empty, so its creation is ignored and a later write is waited for.
    // Creation matters only for a tool's subfolder, which gets its own watch here.
    if (event.change == FileChange::created) {
        if (makesSubfolders_.value(event.watch) && toolSubfolders.contains(event.name))
            watchCaptureFolder(path, false);
        return;
    }
    if (isCaptureName(event.name))
        captureFileAppeared(path);
}

void SystemWatcher::captureFileAppeared(const QString& path)
{
    const double uptime = services_.clock.uptime();
    // An entry may be forgotten after 15 s, because the file was created no later than it was
    // reported and by then fails the freshness test below. This keeps the map small.
    reported_.removeIf([uptime](const auto& entry) { return uptime - entry.value() > freshness; });
    if (reported_.contains(path))
        return;
    const std::optional<QDateTime> created = FileTimes::created(path);
    // The creation time is what counts, so writing to an old screenshot again reports nothing. An
    // age of 14,999 ms passes, 15,000 ms does not; a file of unknown age is left out.
    if (!created || created->msecsTo(services_.clock.now()) >= qint64(freshness * 1000))
        return;
    reported_.insert(path, uptime);
    // Log lines never name the user's files.
    if (isRecording(path)) {
        DebugLog::write("system", "запись экрана", "•••");
        deliver(SystemEvent::recording(path));
        return;
    }
    DebugLog::write("system", "скриншот", "•••");
    // Only pictures set this, so a recording does not silence the tool's own event.
    lastShot_ = uptime;
    deliver(SystemEvent::screenshot(path));
}

// The screenshot tool.

void SystemWatcher::startCaptureTool()
{
    connect(&services_.windows, &DesktopWindows::windowOpened, this,
            [this](const QString& instance, const QString& windowClass) {
                if (!isCaptureTool(instance, windowClass))
                    return;
                DebugLog::write("system", "запущен", "•••");
                captureToolOpened();
            });
}

void SystemWatcher::captureToolOpened()
{
    const double uptime = services_.clock.uptime();
    // Several windows opened in a row are one opening. The 3 s run from the last accepted one: of
    // windows at 0, 2 and 4 s, the first and the third count.
    if (uptime - lastCaptureTool_ <= 3)
        return;
    lastCaptureTool_ = uptime;
    // A screenshot that follows at once was what the tool was opened for.
    services_.scheduler.post(1.0, this, [this] {
        // This runs 1 s after the opening, so 1.5 s also covers a shot reported up to half a
        // second before it. With the tool opened at 100 s, a shot at 100.4 is 0.6 s old at 101 and
        // keeps this silent; one at 99.2 is 1.8 s old and does not.
        if (services_.clock.uptime() - lastShot_ > 1.5)
            deliver(SystemEvent::captureTool());
    });
}
