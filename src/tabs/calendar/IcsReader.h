#pragma once

#include "platform/storage/FileStamp.h"
#include "tabs/calendar/UnreadCalendar.h"

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <memory>
#include <optional>

struct stat;

struct IcalComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

// Reads a calendar file as far as it is safe to: only a regular file, opened
// without waiting (a pipe in its place is never waited on), of at most
// `sizeLimit` bytes counted as they come; its components nested no deeper
// than `depthLimit`, counted before libical sees the text; the text handed
// to libical's parser a line at a time. Any thread.
class IcsReader {
public:
    // libical holds a calendar in some twenty times its text's size, and
    // takes about 2 s for 8 MB of events.
    static constexpr qint64 sizeLimit = 8 * 1024 * 1024;
    // libical frees, copies and writes a calendar by recursion, one call per
    // level; real calendars nest three deep.
    static constexpr int depthLimit = 64;

    using Stamp = FileStamp;

    struct Read {
        Stamp stamp;               // of the file opened; unset for a text
        IcalComponentPtr calendar; // the VCALENDAR read
        // Why there is none; neither, when the file is gone.
        std::optional<UnreadCalendar::Why> refused;
        QString error; // the system's reason, for a file it would not open or read

        // The log's words for the refusal; none for a text that holds no
        // calendar, which the reader of the file tells in its own words.
        QString problem() const;
    };

    // The file at `path` as it is now.
    static Read file(const QString& path);
    // A calendar's text, read as libical's parser reads a string: up to its
    // first NUL, in lines ended by a line feed or, past the last one, by a
    // carriage return (as old Mac files end them).
    static Read text(const QByteArray& text);
};
