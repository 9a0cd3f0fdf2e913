#include "platform/storage/AtomicFile.h"

#include "platform/log/DebugLog.h"
#include "platform/log/RawWrite.h"
#include "platform/storage/AppPaths.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// Why not QSaveFile: with Qt 6.4 a small file is written only inside commit(),
// which then reports success on a full disk and puts an empty file in place.
// Here every step is a checked system call.

namespace {

// The file being written is named after the process, so two copies never
// write into one file, and a leftover of a process that died is recognised.
const QString savingMark = QStringLiteral(".saving-");
// A process id has at most 7 digits (the kernel's limit is 2^22).
constexpr qsizetype mostPidDigits = 7;

AtomicFile::Written logFailure(const QString& path, const QString& step, int error)
{
    DebugLog::write(QStringLiteral("storage"), QStringLiteral("не записать"), path, step + QLatin1Char(':'),
                    QString::fromLocal8Bit(std::strerror(error)));
    // A step that failed without saying why is still a failure.
    return {error != 0 ? error : EIO};
}

// Removes what earlier processes left half-written beside `target` when
// killed. The folder's names are read as they are, neither sorted nor
// looked at one by one: a calendar folder may hold tens of thousands.
void sweepLeftovers(const QFileInfo& target)
{
    const QByteArray prefix = QFile::encodeName(target.fileName() + savingMark);
    DIR* folder = ::opendir(QFile::encodeName(target.absolutePath()).constData());
    if (!folder)
        return;
    QByteArrayList found;
    while (const dirent* entry = ::readdir(folder))
        if (std::strncmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) == 0)
            found << QByteArray(entry->d_name);
    ::closedir(folder);
    for (const QByteArray& name : std::as_const(found)) {
        bool ok = false;
        const pid_t pid = pid_t(name.mid(prefix.size()).toInt(&ok));
        const QByteArray path = QFile::encodeName(target.absolutePath()) + '/' + name;
        struct stat status {};
        if (ok && pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH &&
            ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
}

// Makes the rename itself last across a power cut; a folder that cannot be
// synced still holds the new file, so this is not a failure.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Small parts go out gathered, in writes of about a chunk; large ones as they are.
bool writeParts(int fd, const QByteArrayList& parts)
{
    constexpr qsizetype chunk = 256 * 1024;
    QByteArray gathered;
    const auto flush = [&] {
        const bool written = writeAll(fd, gathered.constData(), std::size_t(gathered.size()));
        gathered.resize(0);
        return written;
    };
    for (const QByteArray& part : parts) {
        if (part.size() >= chunk) {
            if (!flush() || !writeAll(fd, part.constData(), std::size_t(part.size())))
                return false;
            continue;
        }
        gathered += part;
        if (gathered.size() >= chunk && !flush())
            return false;
    }
    return flush();
}

} // namespace

AtomicFile::Written AtomicFile::write(const QString& path, const QByteArray& bytes, const QString& logName)
{
    return write(path, QByteArrayList{bytes}, logName);
}

AtomicFile::Written AtomicFile::write(const QString& path, const QByteArrayList& parts,
                                      const QString& logName, const std::function<bool()>& stillSo)
{
    const auto fail = [&](const QString& step, int error) {
        return logFailure(logName.isEmpty() ? path : logName, step, error);
    };
    QFileInfo target(path);
    if (target.isSymLink() && !target.canonicalFilePath().isEmpty())
        target = QFileInfo(target.canonicalFilePath());
    const QString folder = target.absolutePath();
    if (!AppPaths::ensureFolder(folder))
        return fail(QStringLiteral("папка не создаётся"), errno);
    sweepLeftovers(target);

    const QString temporary = target.absoluteFilePath() + savingMark + QString::number(::getpid());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // What the user copied, wrote and chose is theirs alone: nobody else
    // reads a file in a private folder, whatever the umask.
    const bool owners = AppPaths::isPrivate(target.absoluteFilePath());
    const mode_t kept = owners ? 0700 : 07777;
    const int fd =
        ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, owners ? 0600 : 0666);
    if (fd < 0)
        return fail(QStringLiteral("файл не создаётся"), errno);

    const auto abandon = [&](const QString& step) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(step, error);
    };
    // The old file's permissions carry over to the new one (its owner's alone in a private folder).
    struct stat old {};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0 && S_ISREG(old.st_mode)
        && ::fchmod(fd, old.st_mode & kept) != 0)
        return abandon(QStringLiteral("права не переносятся"));
    if (!writeParts(fd, parts))
        return abandon(QStringLiteral("запись"));
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("сброс на диск"));
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        return fail(QStringLiteral("закрытие"), error);
    }
    if (stillSo && !stillSo()) {
        ::unlink(temporaryName.constData());
        return {0, true};
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        return fail(QStringLiteral("замена"), error);
    }
    syncFolder(folder);
    return {};
}

qsizetype AtomicFile::longestName(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return (limit > 0 ? qsizetype(limit) : 255) - savingMark.size() - mostPidDigits;
}
