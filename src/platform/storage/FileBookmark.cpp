#include "platform/storage/FileBookmark.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The bytes: a format number, then device, inode and name in QDataStream's
// big-endian form. Only this file reads them.

namespace {

constexpr quint8 format = 1;

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    QString name;
};

std::optional<Identity> read(const QByteArray& bookmark)
{
    QDataStream in(bookmark);
    quint8 version = 0;
    Identity id;
    in >> version >> id.device >> id.inode >> id.name;
    if (in.status() != QDataStream::Ok || version != format || !in.atEnd())
        return std::nullopt;
    return id;
}

bool sameFile(const struct stat& st, const Identity& id)
{
    return quint64(st.st_dev) == id.device && quint64(st.st_ino) == id.inode;
}

// The name of the entry of `folder` that is the bookmarked file. Entries are
// matched by the inode number the folder lists, and only a match is asked for
// its device: the search runs on the main thread over folders of thousands.
// Where a file system lists other numbers than it reports for the file
// (some network and FUSE file systems), a renamed file is not followed.
std::optional<QString> findIn(const QString& folder, const Identity& id)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return std::nullopt;
    }
    std::optional<QString> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (quint64(entry->d_ino) != id.inode)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, id)) {
            found = QFile::decodeName(entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

QByteArray FileBookmark::make(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << format << quint64(st.st_dev) << quint64(st.st_ino) << QFileInfo(path).fileName();
    return bytes;
}

std::optional<FileBookmark::Resolved> FileBookmark::resolve(const QByteArray& bookmark, const QString& lastPath)
{
    const std::optional<Identity> id = read(bookmark);
    if (!id || lastPath.isEmpty())
        return std::nullopt;
    const QFileInfo last(lastPath);
    struct stat st {};
    if (::lstat(QFile::encodeName(lastPath).constData(), &st) == 0 && sameFile(st, *id))
        return Resolved{lastPath, last.fileName() != id->name};
    const std::optional<QString> name = findIn(last.absolutePath(), *id);
    if (!name)
        return std::nullopt;
    return Resolved{last.absolutePath() + QLatin1Char('/') + *name, *name != id->name};
}
