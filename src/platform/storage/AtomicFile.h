#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>

// The one way every stored file is written. The bytes go to a file of their
// own beside the target, each write and the flush to disk are checked, and
// only then does a rename put the new file in place: a crash, a kill or a full
// disk leaves either the old file or the new one whole, never a part.
namespace AtomicFile {
// How a write went: the system's error number of the step that failed, 0 when written.
struct Written {
    int error = 0;
    // Not put in place: the file was no longer as the writer took it (see `write`).
    bool withdrawn = false;
    explicit operator bool() const { return error == 0 && !withdrawn; }
};

// Replaces the file at `path` (its folder is made when missing). On any
// failure the old file stays as it was, one line is logged under "storage"
// and the answer is false, with the error. A symbolic link is kept: its target is replaced.
// The log line names the file by `logName` when one is given: "•••" for a
// file whose name comes from the user's own words. A file in a private
// folder (`AppPaths::isPrivate`) is made readable by its owner alone (0600).
Written write(const QString& path, const QByteArray& bytes, const QString& logName = {});
// The same for a file given in parts, written one after the other: a file of
// a hundred megabytes is never put together in memory first. `stillSo`, when
// given, is asked just before the rename whether the old file may still be
// replaced (another program may have begun writing it in place meanwhile);
// when it says no, nothing is replaced and the answer is `withdrawn`, unlogged.
Written write(const QString& path, const QByteArrayList& parts, const QString& logName = {},
              const std::function<bool()>& stillSo = {});
// The longest name, in bytes, of a file that can be written in `folder`: the
// file system's limit (255 as a rule) less what the file being written
// carries beside the target's name.
qsizetype longestName(const QString& folder);
} // namespace AtomicFile
