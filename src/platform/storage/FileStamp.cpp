/*
 * Condenses a stat result into the numbers by which two looks at a file are compared.
 */
#include "platform/storage/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const struct stat& status)
{
    // Values follow the order the fields are declared in; 2 s and 5 ns make 2000000005.
    return {quint64(status.st_dev),  quint64(status.st_ino),
            qint64(status.st_size),  qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            quint32(status.st_mode), quint32(status.st_uid),
            quint32(status.st_gid)};
}

std::optional<FileStamp> FileStamp::at(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return of(status);
}
