#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"
#include "tabs/calendar/IcsFolderIndex.h"
#include "tabs/calendar/IcsLayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>
#include <set>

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
// and answers at once from the index the last look made and the days of
// repeating events laid out so far; a day a question needs and no layout has
// is laid out on that thread too. `changed` follows a look that found
// something new, and a layout a question asked for. A change on disk is
// noticed through one watch of the folder (and one of each folder a link
// leads to) and looked at half a second after it settles.
class IcsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    static constexpr double settleSeconds = 0.5;
    // Lines a look or a layout writes to the log about the files, at most.
    static constexpr qsizetype saidAtMost = 100;
    // Occurrences of repeating events one question is answered, at most: the
    // earliest (300 calendars of a meeting a minute hold 432,000 a day).
    static constexpr qsizetype answerLimit = 10000;
    // Days the layouts keep besides those just asked: the latest asked
    // (today's and tomorrow's for the warnings, the page's day).
    static constexpr qsizetype keptDays = 4;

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

    // The folder is being looked over or days laid out, or are to be.
    bool reading() const { return looking_ || laying_; }
    // Days of repeating events that questions asked for are being laid out.
    bool layingOut() const { return laying_; }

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
    // The first `saidAtMost` of them, and how many more there were.
    static void sayAtMost(const QList<QStringList>& lines);
    // What the main thread is done with (an index, layouts of many days)
    // goes on the reading thread.
    void retire(std::shared_ptr<const void> done);
    QString ownPath() const;
    using Edit = std::function<std::optional<QByteArray>(icalcomponent* calendar)>;
    // Writes the calendar's file as `edit` makes it from its text on disk.
    std::optional<QString> rewrite(const QString& calendarId, const Edit& edit);
    // The same of the calendar as the index holds it, which then holds what
    // was read and written here.
    std::optional<QString> rewrite(Calendar& calendar, const Edit& edit);
    void watch(const QString& folder, const QSet<QString>& names);
    void watchFolders(const IcsFolderScan& scan);
    void fileEvent(const FileEvent& event);
    void noticeChange();
    // The calendars of `ids`, by their places in the index, kept while the
    // same ids are asked of the same index.
    const IcsFolderIndex::Asked& asked(const QStringList& ids);
    // The occurrences of the asked calendars' repeating events that overlap
    // [from, to), or for `meetings` the timed ones that start after `from`
    // and before `to` (with those starting together with the last): the
    // first `limit` of them by start. Days no layout has are asked for.
    void repeated(const IcsFolderIndex& index, const IcsFolderIndex::Asked& asked, qint64 from, qint64 to,
                  bool meetings, qsizetype limit, std::vector<IcsFolderIndex::Found>& out);
    // The days from `first` to `last` were asked.
    void asking(qint64 first, qint64 last);
    // Lays out the days questions asked for and no layout has, on the reading thread.
    void layOut();
    struct Laid;
    void takeLayouts(quint64 generation, std::vector<Laid>& laid);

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
    // Problems the layouts met, logged once per calendar.
    QHash<QString, QStringList> toldAsked_;
    // The repeating events' days laid out so far, by the files' repetitions
    // (IcsCalendarFile::repetitionKey): a file read again with its repeating
    // events as they were keeps them.
    QHash<QByteArray, std::shared_ptr<const IcsLayout>> layouts_;
    // Days questions asked for and no layout has, by repetitions.
    struct Wanted {
        std::shared_ptr<const IcsCalendarFile> file;
        QString path;
        QString name;
        std::set<qint64> days;
    };
    QHash<QByteArray, Wanted> wanted_;
    QList<qint64> recentDays_; // latest first
    bool laying_ = false;      // a layout under way
    // The folders watched, and in each the names that matter (none: every calendar's).
    QHash<QString, int> watches_;
    QHash<int, QSet<QString>> names_;
    TimerHandle settle_;
    std::atomic<bool> stop_{false};
    QThreadPool reader_;
};
