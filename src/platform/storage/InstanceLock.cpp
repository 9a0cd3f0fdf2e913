#include "platform/storage/InstanceLock.h"

#include "platform/storage/AppPaths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& path) : path_(path) {}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::Result InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return Result::acquired;
    problem_ = Problem::none;
    error_ = 0;
    const QByteArray path = QFile::encodeName(path_);
    struct stat st {};
    const bool exists = !path_.isEmpty() && ::lstat(path.constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode))
        return unusable(Problem::link);
    if (exists && S_ISDIR(st.st_mode))
        return unusable(Problem::folder);
    // Another user could hold it for ever.
    if (exists && st.st_uid != ::getuid())
        return unusable(Problem::foreign);
    // Never through a link, though the folder is the user's alone.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that may not be written (on a read-only disk, say) locks all the same.
    if (fd < 0 && exists)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
        case EDQUOT:
            // No folder, or one that takes no new file: nothing can be saved there either.
            if (!exists)
                return Result::unavailable;
            break;
        case ELOOP:
            return unusable(Problem::link);
        case EISDIR:
            return unusable(Problem::folder);
        default:
            break;
        }
        return unusable(Problem::failure, error);
    }
    // What was opened is what was looked at, swapped for nothing meanwhile.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return unusable(S_ISDIR(st.st_mode) ? Problem::folder : Problem::foreign);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Result::acquired;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::heldByAnother : unusable(Problem::failure, error);
}

InstanceLock::Result InstanceLock::unusable(Problem problem, int error)
{
    problem_ = problem;
    error_ = error;
    return Result::unusable;
}

QString InstanceLock::standardPath()
{
    const std::optional<QString> folder = AppPaths::runtimeFolder();
    return folder ? *folder + QStringLiteral("/kestrova-%1.lock").arg(::getuid()) : QString();
}

QString InstanceLock::dataFolderPath()
{
    const QString folder = AppPaths::dataFolder();
    AppPaths::ensureFolder(folder);
    // The folder may be a link (to another disk): where it leads counts.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 022) != 0)
        return {};
    return folder + QStringLiteral("/.lock");
}
