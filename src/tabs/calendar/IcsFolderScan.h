#pragma once

#include "tabs/calendar/IcsFolderIndex.h"
#include "tabs/calendar/IcsReader.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <memory>

// One look over the calendar folder, taken off the main thread: every .ics
// entry in the order of its name, as the disk has it now, the calendars read
// anew where they changed since the index the store holds, and a new index
// when anything did. Hidden entries, folders and links that lead nowhere are
// passed over; a file reached twice (a link beside its target) counts once,
// at its first name.
struct IcsFolderScan {
    // The folder as it is now; none when it is as `base` holds it.
    std::shared_ptr<const IcsFolderIndex> index;
    // What the readings found wrong, once per calendar: lines for the log,
    // which the main thread writes (the first line written would start the
    // log, which belongs to the main thread).
    QList<QStringList> said;
    // The folders of the calendars' files, the folder itself first: where
    // a change shows. For each but the first, the names in it that matter.
    QString folder;
    QHash<QString, QSet<QString>> linkedFolders;

    // Stops reading when `stop` is set; what was not read by then is not.
    static IcsFolderScan of(const QString& folder, const IcsFolderIndex& base, const QTimeZone& zone,
                            const std::atomic<bool>& stop);
    // The calendar `entry` names as `read` found it; what to say of it goes to `said`.
    static void keep(IcsFolderIndex::Calendar& entry, IcsReader::Read read, const QTimeZone& zone,
                     QList<QStringList>& said);
    // A name the folder's calendars may have.
    static bool calendarName(const QString& name);
    // The title of the calendar of that name: the name without ".ics".
    static QString titleOf(const QString& name);
    // The file at `path` and its folder may be replaced by us: the modes
    // allow it, even for a user the system would let write anyway.
    static bool writable(const QString& path);
};
