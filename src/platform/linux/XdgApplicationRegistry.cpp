/*
 * Answers which applications open a MIME type and starts one of them, from an in-memory index of
 * desktop entries and mimeapps.list files. Each public query calls refresh() first, which compares
 * a stamp of folder and file times with the stored one and rebuilds the index through read() only
 * when they differ. Type names are put in canonical form both when indexed and when asked for, so
 * aliases meet under one key. The order of the lists in Folders is the order of preference
 * throughout.
 */
#include "platform/linux/XdgApplicationRegistry.h"

#include "platform/desktop/DesktopExec.h"
#include "platform/log/DebugLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace {

// An empty variable counts as unset. The fallback is relative to the home folder, while a set
// value is taken as it stands.
QString home(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + QLatin1Char('/') + fallback : value;
}

// The fallback replaces only a wholly empty value: "/a::/b" gives /a and /b, but ":" alone gives
// an empty list.
QStringList dirs(const char* variable, const QString& fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Blank items are dropped as well as empty ones: "a.desktop; ;b.desktop;" gives a.desktop and
// b.desktop.
QStringList listOf(QStringView value)
{
    QStringList items;
    for (QStringView item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed().toString());
    return items;
}

// For TryExec: an entry that names no program passes, an absolute path must be executable itself,
// and a bare name is searched for in PATH.
bool installed(const QString& program)
{
    if (program.isEmpty())
        return true;
    if (program.startsWith(QLatin1Char('/')))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// `desktops` must already be in lower case, since only the entry's names are lowered here. With no
// desktop known, an entry with OnlyShowIn is hidden and one with only NotShowIn is shown.
bool shownOn(const DesktopEntry& entry, const QStringList& desktops)
{
    const auto on = [&](const QStringList& names) {
        return std::any_of(names.cbegin(), names.cend(),
                           [&](const QString& n) { return desktops.contains(n.toLower()); });
    };
    if (!entry.onlyShowIn.isEmpty() && !on(entry.onlyShowIn))
        return false;
    return !on(entry.notShowIn);
}

} // namespace

XdgApplicationRegistry::Folders XdgApplicationRegistry::standardFolders()
{
    Folders folders;
    folders.applications = applicationFolders();
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.desktops.append(desktop.toLower());
    QStringList places{home("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    places += dirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    places += home("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications");
    for (const QString& data : dirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        places += data + QStringLiteral("/applications");
    // With XDG_CURRENT_DESKTOP=ubuntu:GNOME each place gives ubuntu-mimeapps.list,
    // gnome-mimeapps.list and mimeapps.list, in that order. All files of one place come before
    // those of the next, so the user's configuration folder leads.
    for (const QString& place : std::as_const(places)) {
        for (const QString& desktop : std::as_const(folders.desktops))
            folders.mimeApps.append(place + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        folders.mimeApps.append(place + QStringLiteral("/mimeapps.list"));
    }
    return folders;
}

QStringList XdgApplicationRegistry::applicationFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // XDG_DATA_DIRS may already list these folders. Appended ones come last and so rank lowest.
    for (const QString& flatpak : {dataHome + QStringLiteral("/flatpak/exports/share/applications"),
                                   QStringLiteral("/var/lib/flatpak/exports/share/applications")})
        if (!folders.contains(flatpak))
            folders.append(flatpak);
    return folders;
}

XdgApplicationRegistry::XdgApplicationRegistry(Folders folders) : folders_(std::move(folders)) {}

QString XdgApplicationRegistry::stamp() const
{
    // A folder's time changes when an entry is added, removed or renamed
    // into it, which is how packages install them.
    QString stamp;
    // A missing path is stamped "-", so its later appearance changes the stamp too.
    const auto add = [&](const QString& path) {
        const QFileInfo info(path);
        stamp += path + QLatin1Char('@')
                 + (info.exists() ? QString::number(info.lastModified().toMSecsSinceEpoch()) : QStringLiteral("-"))
                 + QLatin1Char('\n');
    };
    for (const QString& folder : folders_.applications) {
        add(folder);
        // A change inside a subfolder leaves the parent's time alone, so each subfolder is stamped
        // as well.
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            add(it.next());
    }
    for (const QString& file : folders_.mimeApps)
        add(file);
    return stamp;
}

void XdgApplicationRegistry::refresh()
{
    const QString now = stamp();
    if (now == stamp_)
        return;
    // The stamp was taken before reading: a change that lands during read() makes the next stamp
    // differ and is picked up then.
    stamp_ = now;
    read();
}

void XdgApplicationRegistry::read()
{
    entries_.clear();
    defaults_.clear();
    added_.clear();
    removed_.clear();
    const QMimeDatabase types;
    // A name the MIME database doesn't know is kept as written. typesOf() does the same, so such a
    // type can still be found by its exact name.
    const auto canonical = [&](const QString& name) {
        const QMimeType type = types.mimeTypeForName(name);
        return type.isValid() ? type.name() : name;
    };

    // One set spans all folders. insert() below would replace an earlier entry with the same id,
    // so the precedence of the earlier folders rests on this set.
    QSet<QString> seen;
    for (const QString& folder : folders_.applications) {
        DesktopEntry::eachInFolder(
            folder, seen, [&](const QString& id, const QString& path, std::optional<DesktopEntry> entry) {
                // An entry left out here is unknown to every query, so a default that names it is
                // passed over and open() refuses it.
                if (!entry || !entry->isShownApplication() || entry->terminal || entry->exec.isEmpty()
                    || !installed(entry->tryExec) || !shownOn(*entry, folders_.desktops))
                    return;
                for (QString& type : entry->mimeTypes)
                    type = canonical(type);
                entries_.insert(id, {{id, entry->name, entry->icon}, *entry, path});
            });
    }

    for (const QString& path : folders_.mimeApps) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Stays null before the first header and under other groups, whose lines are then skipped.
        QHash<QString, QStringList>* group = nullptr;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                group = line == QLatin1String("[Default Applications]")   ? &defaults_
                        : line == QLatin1String("[Added Associations]")   ? &added_
                        : line == QLatin1String("[Removed Associations]") ? &removed_
                                                                         : nullptr;
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // Covers both a line without "=" (-1) and one with an empty key (0).
            if (!group || equals <= 0)
                continue;
            // A more important file's ids come first.
            (*group)[canonical(line.left(equals).trimmed())] += listOf(QStringView(line).mid(equals + 1));
        }
    }
}

// The type itself comes first, so callers that walk the list prefer an exact match to one for a
// more general type.
QStringList XdgApplicationRegistry::typesOf(const QString& mimeType) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid())
        return {mimeType};
    return QStringList{type.name()} + type.allAncestors();
}

std::optional<DesktopApplication> XdgApplicationRegistry::defaultFor(const QString& mimeType)
{
    refresh();
    const QStringList types = typesOf(mimeType);
    // The first id that is in the index wins. A default whose application is gone falls through to
    // the next id, then to the parent types.
    for (const QString& type : types)
        for (const QString& id : defaults_.value(type))
            if (entries_.contains(id))
                return entries_.value(id).app;
    // No default chosen: the one the desktop would take, as xdg-open does.
    const QList<DesktopApplication> all = applicationsFor(mimeType);
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

QList<DesktopApplication> XdgApplicationRegistry::applicationsFor(const QString& mimeType)
{
    refresh();
    const QStringList types = typesOf(mimeType);
    // Gathered over the whole chain of types before anything is taken: an id removed for a parent
    // type is left out for the asked type too.
    QStringList removed;
    for (const QString& type : types)
        removed += removed_.value(type);
    QStringList ids;
    // The first place an id gets is the one it keeps. Later mentions, for instance under a parent
    // type, are ignored.
    const auto take = [&](const QString& id) {
        if (entries_.contains(id) && !ids.contains(id) && !removed.contains(id))
            ids.append(id);
    };
    for (const QString& type : types) {
        for (const QString& id : added_.value(type))
            take(id);
        QStringList listing;
        for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
            if (it->desktop.mimeTypes.contains(type))
                listing.append(it.key());
        // QHash has no stable order. Sorting by id keeps the list, and the fallback of
        // defaultFor(), the same from run to run.
        listing.sort();
        for (const QString& id : std::as_const(listing))
            take(id);
    }
    QList<DesktopApplication> apps;
    for (const QString& id : std::as_const(ids))
        apps.append(entries_.value(id).app);
    return apps;
}

bool XdgApplicationRegistry::open(const DesktopApplication& application, const QList<QUrl>& files)
{
    refresh();
    // Only the id is used. The entry may have vanished since the caller got `application`, and
    // then nothing is started.
    const auto it = entries_.constFind(application.id);
    if (it == entries_.cend())
        return false;
    const QString folder = it->desktop.path.isEmpty() ? QDir::homePath() : it->desktop.path;
    // One failed command doesn't stop the rest, but makes the result false. True means that the
    // programs started, not that they opened the files.
    bool started = true;
    for (const QStringList& command :
         DesktopExec::commands(it->desktop.exec, files, it->desktop.name, it->desktop.icon, it->file)) {
        // The program and each argument apart: no shell reads a file's name.
        if (!QProcess::startDetached(command.first(), command.mid(1), folder)) {
            DebugLog::write("shelf", "не открыть с помощью:", application.id);
            started = false;
        }
    }
    return started;
}
