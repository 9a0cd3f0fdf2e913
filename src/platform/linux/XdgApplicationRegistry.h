#pragma once

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/DesktopEntry.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QStringList>

// The applications of the desktop entries in the XDG applications folders
// (a user's copy of an entry wins over the system's), with the defaults and
// the added and removed associations of the mimeapps.list files, read in the
// freedesktop.org order. The index is read once and read again only when one
// of those folders or files has changed, so asking is quick enough for a
// menu that opens at once. Programs start without a shell. Main thread.
class XdgApplicationRegistry final : public ApplicationRegistry {
public:
    struct Folders {
        // Applications folders, most important first.
        QStringList applications;
        // mimeapps.list files, most important first.
        QStringList mimeApps;
        // The desktops named by XDG_CURRENT_DESKTOP, for OnlyShowIn/NotShowIn.
        QStringList desktops;
    };

    // The folders of the user's session, from the XDG variables.
    static Folders standardFolders();
    // Also the installer watcher's list: the XDG applications folders and
    // Flatpak's exported ones.
    static QStringList applicationFolders();

    explicit XdgApplicationRegistry(Folders folders = standardFolders());

    std::optional<DesktopApplication> defaultFor(const QString& mimeType) override;
    QList<DesktopApplication> applicationsFor(const QString& mimeType) override;
    bool open(const DesktopApplication& application, const QList<QUrl>& files) override;

    // Reads the index now if anything changed (the first menu then opens
    // without reading).
    void refresh();

private:
    struct Entry {
        DesktopApplication app;
        DesktopEntry desktop;
        QString file;
    };
    // The ids of `mimeType` and the types it is a kind of, in that order.
    QStringList typesOf(const QString& mimeType) const;
    QString stamp() const;
    void read();

    Folders folders_;
    QString stamp_;
    // Shown applications by id.
    QHash<QString, Entry> entries_;
    // Per type: the defaults in order, and the associations added and removed.
    QHash<QString, QStringList> defaults_;
    QHash<QString, QStringList> added_;
    QHash<QString, QStringList> removed_;
};
