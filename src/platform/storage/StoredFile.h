#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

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
};

// Opens nothing but a regular file: a FIFO under the name would block.
Contents read(const QString& path);

struct Aside {
    QString path; // `<path>.unreadable-<yyyyMMdd-HHmmss>`
    bool moved = false;
};
// Moves the file out of the way, stamped with the local time `localNow`.
Aside setAside(const QString& path, const QDateTime& localNow);

} // namespace StoredFile
