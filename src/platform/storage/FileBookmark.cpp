#include "platform/storage/FileBookmark.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The bytes: a format number, then device, inode, file type, birth time (0
// where the file system keeps none) and name, in QDataStream's big-endian
// form. Only this file reads them.

namespace {

constexpr quint8 format = 1;

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    quint32 type = 0;
    // Nanoseconds since 1970; 0 when unknown.
    qint64 born = 0;
    QString name;

    // File systems hand a freed inode number to the next new file at once:
    // the type and the birth time tell a new file from the one that was
    // renamed.
    bool sameFile(const Identity& other) const
    {
        return device == other.device && inode == other.inode && type == other.type
               && (born == 0 || other.born == 0 || born == other.born);
    }
};

// `name` inside the folder `dirFd` (AT_FDCWD: a path), the link itself for a link.
std::optional<Identity> identify(int dirFd, const char* name)
{
    struct statx st {};
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0)
        return std::nullopt;
    Identity id;
    id.device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    id.inode = st.stx_ino;
    id.type = st.stx_mode & S_IFMT;
    if (st.stx_mask & STATX_BTIME)
        id.born = qint64(st.stx_btime.tv_sec) * 1'000'000'000 + st.stx_btime.tv_nsec;
    return id;
}

std::optional<Identity> read(const QByteArray& bookmark)
{
    QDataStream in(bookmark);
    quint8 version = 0;
    Identity id;
    in >> version >> id.device >> id.inode >> id.type >> id.born >> id.name;
    if (in.status() != QDataStream::Ok || version != format || !in.atEnd())
        return std::nullopt;
    return id;
}

// The name of the entry of `folder` that is the bookmarked file. Entries are
// matched by the inode number the folder lists, and only a match is looked
// at closer: the search runs on the main thread over folders of thousands.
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
        const std::optional<Identity> candidate = identify(dirFd, entry->d_name);
        if (candidate && candidate->sameFile(id)) {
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
    const std::optional<Identity> id =
        path.isEmpty() ? std::nullopt : identify(AT_FDCWD, QFile::encodeName(path).constData());
    if (!id)
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << format << id->device << id->inode << id->type << id->born << QFileInfo(path).fileName();
    return bytes;
}

std::optional<FileBookmark::Resolved> FileBookmark::resolve(const QByteArray& bookmark, const QString& lastPath)
{
    const std::optional<Identity> id = read(bookmark);
    if (!id || lastPath.isEmpty())
        return std::nullopt;
    const QFileInfo last(lastPath);
    const std::optional<Identity> there = identify(AT_FDCWD, QFile::encodeName(lastPath).constData());
    if (there && there->sameFile(*id))
        return Resolved{lastPath, last.fileName() != id->name};
    const std::optional<QString> name = findIn(last.absolutePath(), *id);
    if (!name)
        return std::nullopt;
    return Resolved{last.absolutePath() + QLatin1Char('/') + *name, *name != id->name};
}
