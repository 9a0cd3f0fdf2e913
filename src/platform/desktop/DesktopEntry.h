#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A desktop entry (the freedesktop.org format programs are listed by), as far
// as telling installed programs apart and starting them with files needs it.
struct DesktopEntry {
    QString type;
    QString name; // the Russian name when there is one
    bool noDisplay = false;
    bool hidden = false;
    // The files the entry runs: Exec's program and TryExec, when given as paths.
    QStringList programs;
    // The command line with its field codes (DesktopExec).
    QString exec;
    // TryExec: a program that must be installed for the entry to count.
    QString tryExec;
    // A theme icon's name or a picture's path.
    QString icon;
    // The types of files it opens.
    QStringList mimeTypes;
    // It runs in a terminal.
    bool terminal = false;
    // The desktops it is shown on alone, or not shown on.
    QStringList onlyShowIn;
    QStringList notShowIn;
    // The folder it starts in, when given.
    QString path;

    // A program the user can start from the desktop's menus.
    bool isShownApplication() const;

    // Nothing when the text is not a desktop entry: not UTF-8, no [Desktop
    // Entry] group first, a line there that is no key=value, or no Type or Name.
    static std::optional<DesktopEntry> parse(const QByteArray& contents);

    using Visit = std::function<void(const QString& id, const QString& path, const std::optional<DesktopEntry>& entry)>;
    // Each entry of an applications folder and its subfolders, by its id (a
    // subfolder's name joins the id with "-"); `entry` is nothing for a file
    // that cannot be read or parsed. An id already in `seen` is skipped, and
    // each visited one is added, so the first folder's entry of an id hides
    // the later folders' ones, shown or not.
    static void eachInFolder(const QString& folder, QSet<QString>& seen, const Visit& visit);
};
