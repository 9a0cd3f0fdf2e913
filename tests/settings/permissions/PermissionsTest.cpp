/*
 * Checks the permission states without a page: how the fakes' answers turn into granted, askable,
 * missing or unknown, what asking does, and when the states are read again. make() builds
 * Permissions over the fakes, so what is arranged before it shows in the first states. What
 * changes later shows after refresh(), or as virtual time passes while a handle from follow() is
 * held. Counters in the fake checks show that reading stops with the handle and that a slow
 * question is not repeated.
 */
#include "PermissionsFixture.h"

#include "support/QtPrint.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>

namespace {

using Kind = PermissionState::Kind;

class PermissionsTest : public PermissionsFixture {};

// One row of the table. arrange starts from the all-granted state that the loop restores and runs
// before make(), so expected is what the first reading gives. An empty arrange is the control for
// the cases that break the same permission.
struct StateCase {
    const char* name;
    Permission permission;
    std::function<void()> arrange;
    PermissionState expected;
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

TEST_F(PermissionsTest, EachRowIsGrantedAskableOrMissingWithItsReason)
{
    const std::vector<StateCase> cases = {
        {"location granted", Permission::location, [] {}, PermissionState::granted()},
        {"location not asked yet", Permission::location,
         [this] { location.preset(LocationSource::Status::notDetermined); },
         PermissionState::askable()},
        {"location refused by the agent: ask again", Permission::location,
         [this] { location.preset(LocationSource::Status::denied); },
         PermissionState::askable()},
        {"no GeoClue found by asking for the place", Permission::location,
         [this] { location.preset(LocationSource::Status::restricted); },
         PermissionState::missing(text("нет службы GeoClue"))},
        {"no GeoClue on the bus, the place not asked yet", Permission::location,
         [this] {
             // With no service to answer, a place not asked yet is missing rather than askable.
             // The next case leaves the place authorized with the same reason set, and there the
             // place given wins.
             location.preset(LocationSource::Status::notDetermined);
             checks.locationMissing = text("нет службы GeoClue");
         },
         PermissionState::missing(text("нет службы GeoClue"))},
        {"no GeoClue on the bus, the place given before", Permission::location,
         [this] { checks.locationMissing = text("нет службы GeoClue"); }, PermissionState::granted()},
        {"windows can be pushed", Permission::accessibility, [] {}, PermissionState::granted()},
        {"no XTEST", Permission::accessibility,
         [this] { checks.windowControlMissing = text("нет: XTEST"); },
         PermissionState::missing(text("нет: XTEST"))},
        {"calendar full access", Permission::calendar, [] {}, PermissionState::granted()},
        {"calendar write-only is not enough", Permission::calendar,
         [this] { store.eventsAccess = CalendarAccess::writeOnly; },
         PermissionState::askable()},
        {"calendar denied", Permission::calendar,
         [this] { store.eventsAccess = CalendarAccess::denied; },
         PermissionState::askable()},
        {"reminders not determined", Permission::reminders,
         [this] { store.remindersAccess = CalendarAccess::notDetermined; },
         PermissionState::askable()},
        {"downloads listable", Permission::downloads, [] {}, PermissionState::granted()},
        {"downloads missing", Permission::downloads,
         [] { QDir(AppPaths::downloadsFolder()).removeRecursively(); },
         PermissionState::missing(text("папки нет"))},
        {"downloads is a file", Permission::downloads,
         [] {
             const QString path = AppPaths::downloadsFolder();
             // The folder has to go first, since a file can't be opened for writing at a path that
             // is a folder. The path then exists but can't be listed, which has a reason of its
             // own, apart from that of a path with nothing there.
             QDir(path).removeRecursively();
             QFile file(path);
             file.open(QIODevice::WriteOnly);
         },
         PermissionState::missing(text("папка не открывается"))},
        {"voice: microphone and recogniser", Permission::voice, [] {},
         PermissionState::granted()},
        {"voice: no microphone", Permission::voice, [this] { checks.inputMissing = text("нет микрофона"); },
         PermissionState::missing(text("нет микрофона"))},
        {"voice: no recogniser", Permission::voice,
         [this] { recognizer.isAvailable = false; },
         PermissionState::missing(text("нет модели распознавания речи"))},
        {"no tray host", Permission::tray,
         [this] { checks.trayMissing = text("нет области значков"); },
         PermissionState::missing(text("нет области значков"))},
        {"no UPower", Permission::services,
         [this] { checks.servicesMissing = text("не отвечают: UPower"); },
         PermissionState::missing(text("не отвечают: UPower"))},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a folder, a plain file or nothing at this path.
        // removeRecursively() clears a folder and remove() clears a file; only then can mkpath()
        // make the folder again.
        QDir(AppPaths::downloadsFolder()).removeRecursively();
        QFile::remove(AppPaths::downloadsFolder());
        QDir().mkpath(AppPaths::downloadsFolder());
        // Starts from fresh checks, so a reason set by one case can't leak into the next.
        checks = {};
        location.preset(LocationSource::Status::authorized);
        store.eventsAccess = store.remindersAccess = CalendarAccess::fullAccess;
        recognizer.isAvailable = true;
        c.arrange();
        // make() builds a new Permissions for each case, so no state is carried over either.
        EXPECT_EQ(make().state(c.permission), c.expected);
    }
    // The fixture's destructor clears a folder only. This takes away a plain file, which would be
    // left if the case that makes one ran last.
    QFile::remove(AppPaths::downloadsFolder());
}

TEST_F(PermissionsTest, TheLocationButtonFollowsTheWeatherAtOnceWhateverTheAnswer)
{
    location.preset(LocationSource::Status::notDetermined);
    Permissions& p = make();
    int scarf = 0;
    SettingsActions actions;
    actions.scarf = [&] { ++scarf; };
    // Starts from another rule, so the weather rule read below must come from ask().
    defaults->set(text("setting.scarf"), text("never"));
    p.ask(Permission::location, actions);
    // The rule is stored and the scarf action (which asks for the place)
    // runs now, not at the weather's next hourly look.
    EXPECT_EQ(defaults->string(text("setting.scarf")), text("weather"));
    EXPECT_EQ(scarf, 1);
    // The location fake still says not determined, and asking alone doesn't count as a yes.
    EXPECT_EQ(p.state(Permission::location).kind, Kind::askable);

    // A granted row has no button: nothing to ask.
    location.preset(LocationSource::Status::authorized);
    // Makes the new status known before the second ask(), which then runs no action: the count
    // stays at 1.
    p.refresh();
    p.ask(Permission::location, actions);
    EXPECT_EQ(scarf, 1);
}

TEST_F(PermissionsTest, TheCalendarRowsAskTheCalendarServiceAndShowItsAnswer)
{
    store.eventsAccess = CalendarAccess::notDetermined;
    store.remindersAccess = CalendarAccess::denied;
    Permissions& p = make();
    p.ask(Permission::calendar, {});
    p.ask(Permission::reminders, {});
    // Stops the test on a wrong count, since the next lines index into the list.
    ASSERT_EQ(store.accessRequests.size(), 2);
    EXPECT_EQ(store.accessRequests[0].first, CalendarStore::Entity::events);
    EXPECT_EQ(store.accessRequests[1].first, CalendarStore::Entity::reminders);
    store.answerAccess(true);
    p.refresh();
    // One yes was given for two requests. The calendar is granted while the reminders stay
    // askable, so each of the two rows shows its own access and not the other's.
    EXPECT_EQ(p.state(Permission::calendar).kind, Kind::granted);
    EXPECT_EQ(p.state(Permission::reminders).kind, Kind::askable);
}

TEST_F(PermissionsTest, FollowingRereadsEveryTwoSecondsUntilTheHandleGoes)
{
    Permissions& p = make();
    // Attached after make(), so nothing sent while Permissions was being built is counted.
    QSignalSpy changed(&p, &Permissions::changed);
    {
        // Holding this handle keeps the reading going; the end of the block destroys it.
        TimerHandle following = p.follow();
        checks.windowControlMissing = text("нет: XInput 2");
        // 1.9 s is short of the 2-s interval, so the old state stands. The next 0.1 s completes
        // it.
        time.advance(1.9);
        EXPECT_EQ(p.state(Permission::accessibility).kind, Kind::granted);
        time.advance(0.1);
        EXPECT_EQ(p.state(Permission::accessibility), PermissionState::missing(text("нет: XInput 2")));
        EXPECT_EQ(changed.size(), 1);
        // The same states again: no news.
        time.advance(2.0);
        EXPECT_EQ(changed.size(), 1);
    }
    // Counted after the handle is gone. Five more intervals of 2 s pass without a question.
    const int asked = checks.asked;
    time.advance(10);
    EXPECT_EQ(checks.asked, asked);
}

// The tray and services rows wait on the bus and the voice row on the sound
// server; a bus or server that takes 5 s holds up neither the page's other
// rows nor its 2-s rhythm (the main thread never waits for them), and is not
// asked again before it answers.
TEST_F(PermissionsTest, ASlowBusOrSoundServerHoldsUpOnlyItsOwnRowsAndIsAskedOnceAtATime)
{
    // Set before make(), because the first reading already sends the questions whose answers take
    // 5 s.
    checks.answerLater(time, 5);
    checks.trayMissing = text("нет области значков");
    Permissions& p = make();
    EXPECT_EQ(p.state(Permission::accessibility), PermissionState::granted()) << "read at once";
    EXPECT_EQ(p.state(Permission::tray), PermissionState::unknown()) << "not known yet";
    EXPECT_EQ(p.state(Permission::services), PermissionState::unknown());
    EXPECT_EQ(p.state(Permission::voice), PermissionState::unknown());
    EXPECT_EQ(p.state(Permission::location), PermissionState::granted()) << "the place given is known at once";
    // One round of questions: 3 to the bus and 1 to the sound server. The later counts are
    // measured against it.
    EXPECT_EQ(checks.busQuestions, 3);
    EXPECT_EQ(checks.soundQuestions, 1);

    QSignalSpy changed(&p, &Permissions::changed);
    TimerHandle following = p.follow();
    checks.windowControlMissing = text("нет: XTEST");
    time.advance(4);
    // 4 s covers two refreshes but not the 5-s answers. This row doesn't wait for them, so it
    // changes meanwhile and gives the only signal so far.
    EXPECT_EQ(p.state(Permission::accessibility), PermissionState::missing(text("нет: XTEST")));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(checks.busQuestions, 3) << "two refreshes while the answers are on their way";
    EXPECT_EQ(checks.soundQuestions, 1);

    // Reaches 5 s, between the refreshes at 4 s and 6 s, so the states change as the answers
    // arrive and not at the next reading.
    time.advance(1);
    EXPECT_EQ(p.state(Permission::tray), PermissionState::missing(text("нет области значков")));
    EXPECT_EQ(p.state(Permission::services), PermissionState::granted());
    EXPECT_EQ(p.state(Permission::voice), PermissionState::granted());
    // The one signal from before plus one for each row that left unknown: tray, services and
    // voice, 1 + 3 = 4.
    EXPECT_EQ(changed.size(), 4);
    // Reaches 6 s, the first refresh after the answers, so a second round goes out: 3 + 3 = 6 and
    // 1 + 1 = 2.
    time.advance(1);
    EXPECT_EQ(checks.busQuestions, 6) << "answered, so asked again at the next refresh";
    EXPECT_EQ(checks.soundQuestions, 2);

    // The page closes with the answers still on their way: they are dropped.
    following.cancel();
    // The second round went out at 6 s and is due at 11 s. Time then runs on to 16 s, so the
    // answers fall due after Permissions is destroyed and must not touch it.
    permissions.reset();
    time.advance(10);
}

} // namespace
