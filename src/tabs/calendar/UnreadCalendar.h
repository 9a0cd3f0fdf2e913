#pragma once

#include <QString>

// A calendar file of the folder the store leaves unread, and why: the
// calendar page names it.
struct UnreadCalendar {
    // In the order the page says them.
    enum class Why {
        tooLarge,    // over the size limit
        tooDeep,     // components nested past the limit
        notFile,     // a device, a pipe, anything but a regular file
        closed,      // the system refuses to open it
        notCalendar, // libical finds no calendar in it
    };

    QString name; // the file's name in the folder
    Why why = Why::notCalendar;

    bool operator==(const UnreadCalendar&) const = default;
};
