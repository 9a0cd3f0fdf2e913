#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QStringList>
#include <QThreadPool>

#include <memory>

struct stat;

class Clock;
class IcsCalendarFile;
class Workspace;

// The event store on Linux: a folder of iCalendar files, one calendar each.
// The app's own calendar "Кот" is made in it on first open and takes new
// items; any other .ics file put or linked there by the user is a calendar
// too. Files are read on a thread of their own, again whenever they changed
// on disk; until a read is done the questions answer from what was read
// before, and `changed` follows once every read is done. A change by anyone
// is announced half a second after it settles. Only regular files up to
// `sizeLimit` are read; the others are left out and said once in the log.
class IcsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    static constexpr double settleSeconds = 0.5;
    // libical holds a calendar in some twenty times its text's size, and
    // takes about 2 s for 8 MB of events.
    static constexpr qint64 sizeLimit = 8 * 1024 * 1024;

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
    QList<CalendarEvent> meetings(const QDateTime& after, const QDateTime& before, const QStringList& calendarIds,
                                  qsizetype count) override;
    void fetchIncompleteReminders(const std::optional<QDateTime>& dueFrom, const QDateTime& dueTo,
                                  RemindersAnswer answer) override;
    std::optional<QString> saveEvent(CalendarEvent& event) override;
    std::optional<QString> saveReminder(CalendarReminder& reminder) override;
    std::optional<QString> complete(const CalendarReminder& reminder, const QDateTime& when) override;
    bool open(const QString& calendarId, const QString& uid) override;
    void reset() override;
    QStringList oversized() const override { return oversized_; }

    // Some file is being read.
    bool reading() const { return !reading_.isEmpty(); }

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
        std::shared_ptr<IcsCalendarFile> file; // none when not read (yet) or unreadable
        bool writable = false;
        QString title; // when the calendar names itself none: the name the user gave the file
    };
    // A read of one file: what it found, and the file as it was read.
    struct Read {
        Stamp stamp;
        std::shared_ptr<IcsCalendarFile> file;
        QStringList problems;
    };
    struct Asked {
        Stamp stamp;
        QByteArray zone;
    };

    // On any thread: the file at `path` as it is now, read only if it is a
    // regular file within the limit.
    static Read read(const QString& path, const QString& title, const QTimeZone& zone, const Stamp& asked);
    static Stamp stampOf(const struct stat& status);

    bool openFolder();
    // Brings the list of files up to date with the disk and begins reading
    // those that changed since they were read.
    void refresh();
    void beginRead(const QString& path, const QString& title, const Stamp& stamp, const QByteArray& zone);
    // Takes a read's result in, unless a later read of the file has begun.
    void takeRead(const QString& path, const Asked& asked, Read read);
    void keep(const QString& path, const QByteArray& zone, Read read);
    QString ownPath() const;
    // Writes the calendar's file as `edit` makes it from the current content.
    std::optional<QString> rewrite(const QString& calendarId,
                                   const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit);
    void watch();
    void noticeChange();
    using Question = std::function<void(const IcsCalendarFile&, QList<CalendarEvent>& out, QStringList& problems)>;
    // The answers of the named calendars' files, put together by start
    // (equal starts in the folder's order).
    QList<CalendarEvent> occurrencesOf(const QStringList& calendarIds, const Question& ask);
    // Each problem of a file is logged once, however often it is read or
    // asked; under `name`, or else the name of the file at `path`.
    void logProblems(const QString& path, const QStringList& problems, const QString& name = {});

    QString folder_;
    Clock& clock_;
    Scheduler& scheduler_;
    Workspace& workspace_;
    bool opened_ = false;
    QString openError_;
    QStringList order_; // canonical paths, in the folder's order
    QHash<QString, Entry> files_;
    QHash<QString, Asked> reading_; // the reads under way, by path
    QStringList oversized_;
    QHash<QString, QStringList> told_; // problems logged, by path
    QFileSystemWatcher watcher_;
    TimerHandle settle_;
    QThreadPool reader_;
};
