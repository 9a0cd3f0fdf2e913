#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"
#include "tabs/calendar/IcsReader.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class Clock;
class FileEvents;
class IcsCalendarFile;
struct FileEvent;
struct IcsFolderScan;
class Workspace;

// The event store on Linux: a folder of iCalendar files, one calendar each.
// The app's own calendar "Кот" is made in it on first open, when the folder
// lies in the app's data folder, and takes new items; any other .ics file put
// or linked there by the user is a calendar too. Each question asks for a
// look over the folder, taken on a thread of its own (the files that changed
// read there too), and answers at once from what was read before; `changed`
// follows a look that found something new. A change on disk is noticed
// through one watch of the folder (and one of each folder a link leads to)
// and looked at half a second after it settles.
class IcsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    static constexpr double settleSeconds = 0.5;

    // $XDG_DATA_HOME/Kestrova/Calendars
    static QString standardFolder();
    static QString ownTitle();

    IcsCalendarStore(QString folder, Clock& clock, Scheduler& scheduler, Workspace& workspace,
                     std::unique_ptr<FileEvents> files, QObject* parent = nullptr);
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
    QList<UnreadCalendar> unread() const override;

    // The folder is being looked over, or is to be.
    bool reading() const { return looking_; }

private:
    struct Entry {
        QString name; // in the folder
        IcsReader::Stamp stamp;
        QByteArray zone;                       // the local zone it was read in
        std::shared_ptr<IcsCalendarFile> file; // none when not read (yet) or refused
        std::optional<UnreadCalendar::Why> refused;
        bool writable = false; // by the modes of the file and its folder
        quint64 version = 0;   // which read or write it holds

        bool canWrite() const;
    };

    bool openFolder();
    // Asks for a look over the folder: one begins now, or after the one under way.
    void refresh();
    void look();
    void takeLook(quint64 generation, const QByteArray& zone, IcsFolderScan& scan);
    // What a read found, kept for the file at `path`; said in the log once.
    void keep(const QString& path, Entry& entry, IcsReader::Read read, const QByteArray& zone);
    void keepFile(const QString& path, Entry& entry, const IcsReader::Stamp& stamp,
                  std::shared_ptr<IcsCalendarFile> file, std::optional<UnreadCalendar::Why> refused,
                  const QStringList& problems, const QByteArray& zone);
    QString ownPath() const;
    // Writes the calendar's file as `edit` makes it from the current content.
    std::optional<QString> rewrite(const QString& calendarId,
                                   const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit);
    void watch(const QString& folder, const QSet<QString>& names);
    void watchFolders(const IcsFolderScan& scan);
    void fileEvent(const FileEvent& event);
    void noticeChange();
    using Question = std::function<void(const IcsCalendarFile&, QList<CalendarEvent>& out, QStringList& problems)>;
    // The answers of the named calendars' files, put together by start
    // (equal starts in the folder's order).
    QList<CalendarEvent> occurrencesOf(const QStringList& calendarIds, const Question& ask);
    // Each problem of a file is logged once, however often it is read or
    // asked, under the name the folder gives it.
    void logProblems(const QString& path, const QString& name, const QStringList& problems);

    QString folder_;
    Clock& clock_;
    Scheduler& scheduler_;
    Workspace& workspace_;
    std::unique_ptr<FileEvents> fileEvents_;
    bool opened_ = false;
    QString openError_;
    QStringList order_; // canonical paths, in the folder's order
    QHash<QString, Entry> files_;
    bool looking_ = false; // a look under way
    bool again_ = false;   // asked for, after the one under way
    bool telling_ = false; // the questions of `changed` are answered by the look that has just ended
    quint64 generation_ = 0; // looks begun before a reset are dropped
    quint64 versions_ = 0;
    QHash<QString, QStringList> told_; // problems logged, by path
    // The folders watched, and in each the names that matter (none: every calendar's).
    QHash<QString, int> watches_;
    QHash<int, QSet<QString>> names_;
    TimerHandle settle_;
    std::atomic<bool> stop_{false};
    QThreadPool reader_;
};
