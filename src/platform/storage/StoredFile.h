#pragma once

#include "platform/storage/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class Clock;
class QIODevice;

// A store's own file, read the one way every store reads it: no file is a
// first start; a file that cannot be read is set aside under a name of its
// own and never saved over; and when whether there is a file at all cannot be
// told, the store must not save over what it never read.
namespace StoredFile {

struct Contents {
    enum class State {
        missing,    // no file: a first start
        read,       // `bytes` holds the whole file
        unreadable, // a file, or something else, under the name that cannot be read: set it aside
        unknown,    // whether there is a file cannot be told (an unreadable folder, a file for a folder)
    };
    State state = State::missing;
    QByteArray bytes;
    QString why; // what went wrong, for the log
    // The file as it was when read: a store that writes it again can tell
    // whether another program changed it meanwhile.
    std::optional<FileStamp> stamp;
};

// Opens nothing but a regular file: a FIFO under the name would block. A
// store's file in the data folder that resolves to a place outside it (a link
// to another program's file) is unreadable too: set aside, the link goes,
// never a byte of its target. A store that must not hold its whole file
// (one huge text in it) reads through `reader`; nothing from it is unreadable.
using Reader = std::function<std::optional<QByteArray>(QIODevice&)>;
Contents read(const QString& path, const Reader& reader = {});

// The one name anything unreadable is kept under, whether moved or copied:
// `<path>.unreadable-<yyyyMMdd-HHmmss><extension>`, stamped with the clock's
// time in UTC (a local time needs the zone's rules, and a zone the system
// does not know gives no stamp at all). When that name is taken (a second
// one in the same second) the first free of `-1`, `-2` … follows the stamp.
// Files already set aside carry these names, so they never change.
QString asidePath(const QString& path, const Clock& clock, QStringView extension = {});

struct Aside {
    QString path; // `asidePath(path, clock)`
    bool moved = false;
    int error = 0; // the system's, when the copy was not made
};
// Moves the file out of the way.
Aside setAside(const QString& path, const Clock& clock);

// Keeps the file's `bytes` aside whole (at `asidePath`, never over anything
// there), when a load skipped entries it could not read: the copy is then
// the only one holding them, and only once it is `moved` (kept) may the file
// be saved over. Logs one line under `tag`: `what` was left out, and where
// the copy is, or, when it could not be made, `meanwhile` (what the store does then).
Aside keepCopy(const QString& path, const QByteArray& bytes, const Clock& clock, const QString& tag,
               const QString& what,
               const QString& meanwhile = QStringLiteral("— до перезапуска файл не сохраняется"));

} // namespace StoredFile
