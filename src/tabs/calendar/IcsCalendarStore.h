#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QStringList>

#include <memory>

class Clock;
class IcsCalendarFile;
class Workspace;

// The event store on Linux: a folder of iCalendar files, one calendar each.
// The app's own calendar "Кот" is made in it on first open and takes new
// items; any other .ics file put or linked there by the user is a calendar
// too. Files are read again whenever they changed on disk, and a change by
// anyone is announced half a second after it settles.
class IcsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    static constexpr double settleSeconds = 0.5;

    // $XDG_DATA_HOME/Kestrova/Calendars
    static QString standardFolder();
    static QString ownTitle();

    IcsCalendarStore(QString folder, Clock& clock, Scheduler& scheduler, Workspace& workspace,
                     QObject* parent = nullptr);
    ~IcsCalendarStore() override;

    QString folder() const { return folder_; }

    CalendarAccess access(Entity entity) const override;
    void requestAccess(Entity entity, AccessAnswer answer) override;
    QList<CalendarInfo> calendars() override;
    QString defaultCalendar(Entity entity) override;
    QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QStringList& calendarIds) override;
    void fetchIncompleteReminders(const std::optional<QDateTime>& dueFrom, const QDateTime& dueTo,
                                  RemindersAnswer answer) override;
    std::optional<QString> saveEvent(CalendarEvent& event) override;
    std::optional<QString> saveReminder(CalendarReminder& reminder) override;
    std::optional<QString> complete(const CalendarReminder& reminder, const QDateTime& when) override;
    bool open(const QString& calendarId, const QString& uid) override;
    void reset() override;

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        QByteArray zone;                      // the local zone it was read in
        std::shared_ptr<IcsCalendarFile> file; // none when libical cannot read it
        bool writable = false;
    };

    bool openFolder();
    // Brings the list of files and what was read of them up to date with the disk.
    void refresh();
    QString ownPath() const;
    // Writes the calendar's file as `edit` makes it from the current content.
    std::optional<QString> rewrite(const QString& calendarId,
                                   const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit);
    void watch();
    void noticeChange();
    // Each problem of a file is logged once, however often it is read or asked.
    void logProblems(const QString& path, const QStringList& problems);

    QString folder_;
    Clock& clock_;
    Scheduler& scheduler_;
    Workspace& workspace_;
    bool opened_ = false;
    QString openError_;
    QStringList order_; // canonical paths, in the folder's order
    QHash<QString, Entry> files_;
    QHash<QString, QStringList> told_; // problems logged, by path
    QFileSystemWatcher watcher_;
    TimerHandle settle_;
};
