#include "platform/log/LogFile.h"

#include "platform/log/CrashCapture.h"
#include "platform/log/DebugLog.h"
#include "platform/log/PreviousRun.h"
#include "platform/log/RawWrite.h"
#include "platform/log/SystemInfo.h"
#include "platform/log/Watchdog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString logName = QStringLiteral("kestrova.log");
const QString backupName = QStringLiteral("kestrova.1.log");
const QString markerName = QStringLiteral(".running");

// The marker's text; nothing when it is absent or not a regular file. Opened
// without blocking: a FIFO under its name must not hold up the start.
std::optional<QString> readMarker(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QString> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly))
            text = QString::fromUtf8(file.read(4096));
    }
    ::close(fd);
    return text;
}

// The log for appending, or -1 with errno set. Only a regular file: opened
// without blocking, since a FIFO under the name would wait for a reader, and
// anything else is refused as ENXIO, never written into. Its owner's alone:
// it names meetings and what the cat said.
int openLog(const QString& path, int extraFlags)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | extraFlags, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

} // namespace

LogFile::Config LogFile::standardConfig()
{
    Config config;
    config.folder = AppPaths::stateFolder();
    config.version = SystemInfo::version();
    config.build = SystemInfo::build();
    config.system = SystemInfo::systemName();
    config.model = SystemInfo::machineModel();
    config.memoryBytes = SystemInfo::physicalMemory();
    // Linux has no per-user folder of crash reports; this is where a
    // distribution's crash handler (apport) puts them, normally empty.
    config.crashReportFolder = QStringLiteral("/var/crash");
    config.guardsProcess = true;
    return config;
}

LogFile::LogFile(Config config)
    : config_(std::move(config))
{
}

LogFile::~LogFile()
{
    CrashCapture::forget(crashFD_);
    watchdog_.reset();
    queue_.sync([this] {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        crashFD_.store(-1, std::memory_order_release);
    });
}

QString LogFile::logPath() const
{
    return config_.folder + QLatin1Char('/') + logName;
}
QString LogFile::backupPath() const
{
    return config_.folder + QLatin1Char('/') + backupName;
}
QString LogFile::markerPath() const
{
    return config_.folder + QLatin1Char('/') + markerName;
}

QString LogFile::headerText() const
{
    return QStringLiteral("=== Kestrova %1 (%2), %3, %4, %5 ГБ, %6 ===")
        .arg(config_.version, config_.build, config_.system, config_.model)
        .arg(config_.memoryBytes >> 30)
        .arg(DebugLog::dayText(config_.now()));
}

void LogFile::start(Role role)
{
    if (started_)
        return;
    started_ = true;
    role_ = role;
    AppPaths::ensureFolder(config_.folder);
    // Rotating is the running copy's: a guest renaming the file would leave
    // that copy writing on into the backup, which its next rotation deletes.
    if (role_ == Role::owner)
        rotateIfBig();
    // On the queue, ahead of every line, without waiting for it: the queue's
    // thread has only just started, and the start should not wait for it.
    queue_.async([this] {
        openOnQueue();
        // Nothing else would ever say that nothing is being logged.
        if (fd_ < 0) {
            const int error = errno;
            std::fprintf(stderr, "kestrova: журнал не открыть (%s: %s) — записи пропадают, пока это так\n",
                         QFile::encodeName(logPath()).constData(),
                         error == ENXIO ? "не обычный файл" : std::strerror(error));
        }
    });
    append(QStringLiteral("start"), headerText());
    if (role_ == Role::guest)
        return;
    if (config_.guardsProcess)
        watchdog_ = std::make_unique<Watchdog>();

    // Read the old marker before this run's marker replaces it.
    previousMarker_ = readMarker(markerPath());
    for (const QString& line : PreviousRun::check(markerPath(), config_.crashReportFolder, config_.folder))
        append(QStringLiteral("start"), line);
    // Renamed into place, so whatever else sits under the name is replaced;
    // on the log's queue, as the lines are: its sync to disk would otherwise
    // hold up the start before the tongue's first paint. stop() drains the
    // queue before it removes the marker.
    queue_.async([path = markerPath(), day = DebugLog::dayText(config_.now()).toUtf8()] {
        AtomicFile::write(path, day);
    });

    if (config_.guardsProcess)
        CrashCapture::install(crashFD_);
}

void LogFile::stop()
{
    if (role_ == Role::guest) {
        flush();
        return;
    }
    append(QStringLiteral("start"), QStringLiteral("выход"));
    flush();
    QFile::remove(markerPath());
}

void LogFile::flush()
{
    queue_.sync([this] {
        if (fd_ >= 0)
            ::fsync(fd_);
    });
}

void LogFile::append(const QString& tag, const QString& items)
{
    const QString line = DebugLog::clockText(config_.now()) + QStringLiteral(" [") + tag +
                         QStringLiteral("] ") + items + QLatin1Char('\n');
    queue_.async([this, bytes = line.toUtf8()] { writeOnQueue(bytes); });
}

void LogFile::writeOnQueue(const QByteArray& line)
{
    // A log that could not be opened earlier (a missing or unwritable folder)
    // is tried again, so logging recovers once the folder is usable.
    if (fd_ < 0) {
        AppPaths::ensureFolder(config_.folder);
        openOnQueue();
        if (fd_ < 0)
            return;
    }
    if (!writeAll(fd_, line.constData(), std::size_t(line.size())))
        return;
    written_ += std::uint64_t(line.size());
    if (written_ > config_.rotationLimit && role_ == Role::owner)
        reopenRotatedOnQueue();
}

void LogFile::openOnQueue()
{
    fd_ = openLog(logPath(), 0);
    written_ = 0;
    if (fd_ >= 0) {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        written_ = end > 0 ? std::uint64_t(end) : 0;
    }
    crashFD_.store(fd_, std::memory_order_release);
}

void LogFile::reopenRotatedOnQueue()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    crashFD_.store(-1, std::memory_order_release);
    rotateIfBig();
    fd_ = openLog(logPath(), O_TRUNC);
    written_ = 0;
    crashFD_.store(fd_, std::memory_order_release);
}

void LogFile::rotateIfBig()
{
    struct stat info {};
    if (::stat(QFile::encodeName(logPath()).constData(), &info) != 0)
        return;
    if (std::uint64_t(info.st_size) <= config_.rotationLimit)
        return;
    QFile::remove(backupPath());
    QFile::rename(logPath(), backupPath());
}
