#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

// What a file was when looked at: a file changed since (written again, put
// in place by a rename, its modes changed) differs in one of these. Who may
// open it counts too: a file its owner opens to us keeps its text and time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint32 mode = 0;
    quint32 owner = 0;
    quint32 group = 0;
    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& status);
    // The file at `path` as it is now, a link followed; nothing when there is
    // none or it cannot be looked at.
    static std::optional<FileStamp> at(const QString& path);
};
