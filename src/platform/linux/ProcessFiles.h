#pragma once

#include <QString>
#include <QStringList>

// The files that processes hold open, as /proc shows them.
namespace ProcessFiles {
// Whether a process other than `except` holds one of `paths` open: the
// targets of <procFolder>/<pid>/fd/*. A process, or a descriptor, that
// cannot be read (another user's, one that has just ended) holds nothing.
bool anyHolds(const QString& procFolder, const QStringList& paths, qint64 except);
} // namespace ProcessFiles
