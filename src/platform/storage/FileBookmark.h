#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A reference to a file that survives a rename. Linux has no facility that
// follows a file everywhere, so a bookmark records the file's device, inode,
// type, birth time and name, and is resolved by looking for that file in the
// folder where it was last seen. A file moved to another folder is therefore
// not followed; the caller falls back to the path it stored.
namespace FileBookmark {

struct Resolved {
    QString path;
    // The file goes by another name now: the caller should make a new bookmark.
    bool stale = false;
};

// The bookmark of whatever is at `path` (a symbolic link itself, not its
// target); empty when nothing is there.
QByteArray make(const QString& path);

// Where the bookmarked file is now, looked for at `lastPath` and then among the
// other entries of its folder; nothing when the bookmark cannot be read or the
// file is in neither place.
std::optional<Resolved> resolve(const QByteArray& bookmark, const QString& lastPath);

} // namespace FileBookmark
