#pragma once

#include <QString>

#include <optional>

// Where Kestrova keeps its files, after the XDG base directories. Each folder
// is read from the environment on every call, so tests can point them elsewhere.
namespace AppPaths {
QString configFolder(); // $XDG_CONFIG_HOME/Kestrova: defaults.json
QString dataFolder();   // $XDG_DATA_HOME/Kestrova: shelf, notes, history and their files
QString stateFolder();  // $XDG_STATE_HOME/Kestrova: the diagnostic log
// The instance lock and files handed to other programs: $XDG_RUNTIME_DIR;
// without one, or when it is no private folder of the user's, a private
// "kestrova-runtime-<uid>" in the temporary folder, else "runtime" in the
// state folder. Each is made 0700 when missing and counts only when it is the
// user's own folder, no link, closed to others; nothing when none is.
std::optional<QString> runtimeFolder();
QString picturesFolder(); // the user's pictures folder
QString videosFolder();
QString downloadsFolder();
QString documentsFolder(); // the user's documents folder (xdg-user-dirs)
// A worker program of the app's own (libexec/kestrova), found by its place
// relative to the app's folder: the same in the build tree as when installed.
QString workerProgram(const QString& name);

// Makes the folder with its parents; false when it cannot be made. Folders
// made in the data folder (and the data folder itself) are its owner's alone
// (0700): it holds what the user copied, wrote and kept.
bool ensureFolder(const QString& path);
// Whether `path` is the data folder or lies in it: a file written there is
// its owner's alone (0600).
bool inDataFolder(const QString& path);
// At the start: makes the data folder (0700) and closes to others what an
// older build left open in it (folders to 0700, files to 0600 at most; the
// owner's own rights stay as they are). Links inside are not followed, and
// nothing of another user is touched. False, and one line on
// standard error, when the folder cannot be made private.
bool openDataFolder();
// Makes the folder readable by its owner alone (0700), with its parents;
// false when it cannot be made so, or when something at that path is a link
// or belongs to another user: what is written there stays private.
bool ensurePrivateFolder(const QString& path);
} // namespace AppPaths
