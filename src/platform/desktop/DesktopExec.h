#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// A desktop entry's Exec line turned into programs to start with files,
// after the freedesktop.org rules: words split at blanks, double quotes
// holding blanks, field codes replaced by whole arguments. No shell ever
// reads the result, so a file's name cannot change what runs.
namespace DesktopExec {

// The line's words, quotes and their escapes resolved.
QStringList words(const QString& exec);

// The command lines (program first) that open `files` with the entry: one
// for all of them with %F or %U, one per file with %f or %u, one without
// files when the line takes none. %i gives "--icon" and `icon` when there is
// an icon, %c the name, %k the entry's own file; the deprecated codes are
// dropped. Local files go as paths, other URLs as they are to %u and %U.
// None when the line names no program of its own (empty, or a code first).
QList<QStringList> commands(const QString& exec, const QList<QUrl>& files, const QString& name = {},
                            const QString& icon = {}, const QString& entryFile = {});

} // namespace DesktopExec
