/*
 * Sorts what lies at a store's path into the four states of Contents, and picks a free name for
 * content that cannot be read. The path is checked first, then the file type, and only then are
 * bytes read. setAside() moves the file itself, while keepCopy() writes the given bytes elsewhere
 * and leaves the file in place; both get their name from asidePath().
 */
#include "platform/storage/StoredFile.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Clock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Anything under the name, a link that leads nowhere included.
bool taken(const QString& path)
{
    struct stat info {};
    // lstat looks at the link itself; stat would fail on a dangling one, and its name would pass
    // for free.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

StoredFile::Contents StoredFile::read(const QString& path, const Reader& reader)
{
    if (AppPaths::leavesDataFolder(path))
        return {Contents::State::unreadable, {}, QStringLiteral("ведёт за пределы папки данных"), {}};
    // Taken before the open, so the stamp does not reflect a write another program makes during
    // the read.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return {Contents::State::unknown, {}, QString::fromLocal8Bit(std::strerror(errno)), {}};
    }
    if (!S_ISREG(info.st_mode))
        return {Contents::State::unreadable, {}, QStringLiteral("не файл"), {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Contents::State::unreadable, {}, file.errorString(), {}};
    if (!reader)
        return {Contents::State::read, file.readAll(), {}, FileStamp::of(info)};
    std::optional<QByteArray> bytes = reader(file);
    if (!bytes)
        return {Contents::State::unreadable, {}, file.errorString(), {}};
    return {Contents::State::read, std::move(*bytes), {}, FileStamp::of(info)};
}

QString StoredFile::asidePath(const QString& path, const Clock& clock, QStringView extension)
{
    const QString stamped = path + QStringLiteral(".unreadable-") +
                            clock.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamped + extension.toString();
    // With `a.json.unreadable-20260302-090507` taken, the next try ends in `-090507-1`; the number
    // goes before the extension.
    for (int n = 1; taken(aside); ++n)
        aside = stamped + u'-' + QString::number(n) + extension.toString();
    return aside;
}

StoredFile::Aside StoredFile::keepCopy(const QString& path, const QByteArray& bytes, const Clock& clock,
                                       const QString& tag, const QString& what, const QString& meanwhile)
{
    const QString aside = asidePath(path, clock);
    const AtomicFile::Written written = AtomicFile::write(aside, bytes);
    if (written)
        DebugLog::write(tag, what, QStringLiteral("копия в"), aside);
    else
        DebugLog::warn(tag, what, QStringLiteral("копия не сделана:"), aside, meanwhile);
    // Here `moved` means the copy was written; the original stays under its name.
    return {aside, bool(written), written.error};
}

StoredFile::Aside StoredFile::setAside(const QString& path, const Clock& clock)
{
    const QString aside = asidePath(path, clock);
    // QFile::rename does not overwrite, so a file that has appeared under the chosen name makes
    // the move fail.
    return {aside, QFile::rename(path, aside)};
}
