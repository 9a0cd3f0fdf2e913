#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A desktop entry (the freedesktop.org format programs are listed by), as far
// as telling installed programs apart needs it.
struct DesktopEntry {
    QString type;
    QString name; // the Russian name when there is one
    bool noDisplay = false;
    bool hidden = false;
    // The files the entry runs: Exec's program and TryExec, when given as paths.
    QStringList programs;

    // A program the user can start from the desktop's menus.
    bool isShownApplication() const;

    // Nothing when the text is not a desktop entry: not UTF-8, no [Desktop
    // Entry] group first, a line there that is no key=value, or no Type or Name.
    static std::optional<DesktopEntry> parse(const QByteArray& contents);
};
