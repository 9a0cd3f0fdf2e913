/*
 * Mounts a 64 KiB tmpfs over a temporary folder and fills it up, so that writes there really run
 * out of space; `why_` tells what prevented the mount.
 */
#include "support/FullDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

FullDisk::FullDisk()
{
    if (!folder_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray target = QFile::encodeName(folder_.path());
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) {
        why_ = QStringLiteral("mounting a small tmpfs needs root (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk()
{
    // The destructor's body runs before `folder_` is destroyed, so the mount goes first;
    // MNT_DETACH detaches it even while files are open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

bool FullDisk::fill(const QString& name)
{
    const int fd = ::open(QFile::encodeName(path() + QLatin1Char('/') + name).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(512, 'x');
    // Large blocks first, then single bytes, until not one more byte fits.
    for (qsizetype size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.constData(), std::size_t(size)) == size) {
        }
    // A one-byte write cannot be partial, so the last one failed and set errno, read here before
    // `close` can overwrite it.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

void FullDisk::free(const QString& name)
{
    QFile::remove(path() + QLatin1Char('/') + name);
}
