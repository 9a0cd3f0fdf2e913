#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"
#include "tabs/calendar/IcsFolderIndex.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class Clock;
class FileEvents;
struct FileEvent;
struct IcsFolderScan;
class Workspace;

// The event store on Linux: a folder of iCalendar files, one calendar each.
// The app's own calendar "Кот" is made in it by the first look, when the
// folder lies in the app's data folder, and takes new items; any other .ics
// file put or linked there by the user is a calendar too. Each question asks
// for a look over the folder, taken on a thread of its own (the files that
// changed read there too, and the index of what is read made anew there),
// and answers at once from the index the last look made; `changed` follows a
// look that found something new. A change on disk is noticed through one
// watch of the folder (and one of each folder a link leads to) and looked at
// half a second after it settles.
class IcsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    static constexpr double settleSeconds = 0.5;
    // Lines a look writes to the log about the files it read, at most.
    static constexpr qsizetype saidAtMost = 100;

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
    using Calendar = IcsFolderIndex::Calendar;

    bool openFolder();
    // Asks for a look over the folder: one begins now, or after the one under way.
    void refresh();
    void look();
    void takeLook(quint64 generation, IcsFolderScan& scan);
    // The index with `calendar` as the main thread has just read or written it.
    void keep(const Calendar& calendar);
    // Lines for the log, each its items.
    static void say(const QList<QStringList>& lines);
    // An index the main thread is done with goes on the reading thread.
    void retire(std::shared_ptr<const IcsFolderIndex> index);
    QString ownPath() const;
    // Writes the calendar's file as `edit` makes it from the current content.
    std::optional<QString> rewrite(const QString& calendarId,
                                   const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit);
    // The same of the calendar as the index holds it, which then holds what
    // was read and written here.
    std::optional<QString>
    rewrite(Calendar& calendar, const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit);
    void watch(const QString& folder, const QSet<QString>& names);
    void watchFolders(const IcsFolderScan& scan);
    void fileEvent(const FileEvent& event);
    void noticeChange();
    // The calendars of `ids`, by their places in the index, kept while the
    // same ids are asked of the same index.
    const IcsFolderIndex::Asked& asked(const QStringList& ids);
    using Repeated = std::function<void(const IcsCalendarFile&, std::vector<IcsCalendarFile::Occurrence>& out,
                                        QStringList& problems)>;
    // The occurrences of the repeating events of the asked calendars.
    void repeated(const IcsFolderIndex& index, const IcsFolderIndex::Asked& asked, const Repeated& ask,
                  std::vector<IcsFolderIndex::Found>& out);

    QString folder_;
    Clock& clock_;
    Scheduler& scheduler_;
    Workspace& workspace_;
    std::unique_ptr<FileEvents> fileEvents_;
    bool opened_ = false;
    QString openError_;
    bool ownToMake_ = false; // by the next look
    std::shared_ptr<const IcsFolderIndex> index_ = std::make_shared<const IcsFolderIndex>();
    bool looking_ = false; // a look under way
    bool again_ = false;   // asked for, after the one under way
    bool telling_ = false; // the questions of `changed` are answered by the look that has just ended
    quint64 generation_ = 0; // looks begun before a reset are dropped
    // Calendars read or written here while a look was under way: the look's
    // older reading of them is not taken.
    QSet<QString> keptDuringLook_;
    QStringList askedIds_;
    std::weak_ptr<const IcsFolderIndex> askedOf_;
    IcsFolderIndex::Asked asked_;
    // Problems the questions met (laying out repetitions), logged once per calendar.
    QHash<QString, QStringList> toldAsked_;
    // The folders watched, and in each the names that matter (none: every calendar's).
    QHash<QString, int> watches_;
    QHash<int, QSet<QString>> names_;
    TimerHandle settle_;
    std::atomic<bool> stop_{false};
    QThreadPool reader_;
};
