#pragma once

#include "tabs/calendar/IcsReader.h"
#include "tabs/calendar/UnreadCalendar.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <memory>
#include <optional>

class IcsCalendarFile;

// One look over the calendar folder, taken off the main thread: every .ics
// entry in the order of its name, as the disk has it now, and the calendars
// read anew where they changed since the store last read them. Hidden
// entries, folders and links that lead nowhere are passed over; a file
// reached twice (a link beside its target) counts once, at its first name.
struct IcsFolderScan {
    // What the store holds of a calendar, by its canonical path.
    struct Known {
        IcsReader::Stamp stamp;
        QByteArray zone;     // the local zone it was read in
        quint64 version = 0; // the store's count of its reads and writes
    };
    struct Entry {
        QString path; // canonical: the calendar's id
        QString name; // in the folder
        IcsReader::Stamp stamp;
        bool writable = false; // the file and its folder may be replaced by us
        // Read in this look (else the store keeps what it has read), and
        // the version it replaces.
        bool read = false;
        quint64 version = 0;
        std::shared_ptr<IcsCalendarFile> file;
        std::optional<UnreadCalendar::Why> refused;
        QStringList problems;
    };

    QList<Entry> entries;
    // The folders of the calendars' files, the folder itself first: where
    // a change shows. For each but the first, the names in it that matter.
    QString folder;
    QHash<QString, QSet<QString>> linkedFolders;

    // Stops reading when `stop` is set; what was not read by then is not.
    static IcsFolderScan of(const QString& folder, const QHash<QString, Known>& known, const QTimeZone& zone,
                            const std::atomic<bool>& stop);
    // A name the folder's calendars may have.
    static bool calendarName(const QString& name);
    // The title of the calendar of that name: the name without ".ics".
    static QString titleOf(const QString& name);
    // The file at `path` and its folder may be replaced by us: the modes
    // allow it, even for a user the system would let write anyway.
    static bool writable(const QString& path);
};
