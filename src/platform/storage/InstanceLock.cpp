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
    // Never through a link, though the folder is the user's alone.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::unavailable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        ::close(fd);
        return Result::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Result::acquired;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::heldByAnother : Result::unavailable;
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
