#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where Kestrova keeps its files, after the XDG base directories. Each folder
// is read from the environment on every call, so tests can point them elsewhere.
namespace AppPaths {
// The home the password database gives the user, when `usableHome` takes it.
std::optional<QString> accountHome();
// PATH as a home to keep files in: a full path other than the root folder, to
// a folder that exists (service accounts name one that does not).
std::optional<QString> usableHome(const QString& path);
// At the start, before anything reads a folder: every folder of the user's
// lies in HOME, so without one (unset, empty, or no full path) the home
// `accountHome` gives takes its place, as HOME for the whole process and the
// programs it starts, and standard error says so in one line. False, also
// said in one line, when there is none either: nothing of the user's may be
// written then, least of all under the root folder or a relative path.
bool settleHome(const std::optional<QString>& fromAccount = accountHome());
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
// made in a private folder (and the private folder itself) are its owner's
// alone (0700).
bool ensureFolder(const QString& path);
// Whether `path` is one of the app's private folders or lies in one: the data
// folder (what the user copied, wrote and kept), the config folder (their
// settings) and the state folder (the log, which names meetings and bubble
// texts). A file written there is its owner's alone (0600).
bool isPrivate(const QString& path);
// Whether `path`, named inside the data folder, resolves to a place outside
// it (it, or a folder on its way, is a link that leads out): a store's file
// there is someone else's, never to be written through.
bool leavesDataFolder(const QString& path);
// At the start: makes the private folders (0700) and closes to others what an
// older build left open in them (folders to 0700, files to 0600 at most; the
// owner's own rights stay as they are). Links inside are not followed, and
// nothing of another user is touched. The folders of `usersOwn` hold files
// the user put there (calendars copied or linked in): each is closed as the
// others are, and what is in it keeps its modes; nobody else reaches it
// through the closed folders anyway, and a file linked hard from elsewhere
// keeps there the modes its owner gave it. False, and one line on standard
// error for each, when a folder cannot be made private.
bool openPrivateFolders(const QStringList& usersOwn = {});
// Makes the folder readable by its owner alone (0700), with its parents;
// false when it cannot be made so, or when something at that path is a link
// or belongs to another user: what is written there stays private.
bool ensurePrivateFolder(const QString& path);
} // namespace AppPaths
