/*
 * Keeps one state per permission and signals when a state changes. States come in two ways: read()
 * gives those known at once, while askAside() sends questions whose replies pass through answer()
 * and answered(). A refresh runs both, and `asking_` keeps a repeated refresh from piling up
 * questions. ask() acts on a button press and leaves the new state to be picked up by a later
 * reading or reply.
 */
#include "settings/permissions/Permissions.h"

#include "platform/location/LocationSource.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/system/PermissionChecks.h"
#include "tabs/calendar/CatCalendar.h"

#include <QFileInfo>
#include <QPointer>

#include <dirent.h>

namespace {

// The checks report what is missing, so an empty optional is the good case and a filled one
// carries the reason shown in the row.
PermissionState from(const std::optional<QString>& missing)
{
    return missing ? PermissionState::missing(*missing) : PermissionState::granted();
}

} // namespace

Permissions::Permissions(Scheduler& scheduler, Sources sources, QObject* parent)
    : QObject(parent)
    , scheduler_(scheduler)
    , sources_(sources)
{
    // Every permission gets an entry here, which state() needs since `at` throws on an absent key.
    // Filling the map before askAside() also means a reply that comes at once has a state to
    // compare with.
    for (const Permission permission : allCases<Permission>())
        states_[permission] = read(permission).value_or(PermissionState::unknown());
    askAside();
}

PermissionState Permissions::state(Permission permission) const { return states_.at(permission); }

void Permissions::refresh()
{
    bool differs = false;
    for (const Permission permission : allCases<Permission>()) {
        std::optional<PermissionState> now = read(permission);
        // No value means the reading cannot tell, so the last state stays. Otherwise a row asked
        // aside would fall back to "проверяю…" at each refresh.
        if (now && states_[permission] != *now) {
            states_[permission] = std::move(*now);
            differs = true;
        }
    }
    // Sent once after the loop, so three changed states cost listeners one rebuild, not three.
    if (differs)
        Q_EMIT changed();
    askAside();
}

void Permissions::askAside()
{
    for (const Permission permission :
         {Permission::tray, Permission::services, Permission::voice, Permission::location}) {
        // The insert fails while the permission is still in `asking_`. With a refresh every 2 s
        // and a reply that takes 5 s, the refreshes in between send nothing more.
        if (!asking_.insert(permission).second)
            continue;
        // The page, and so this, may be gone when a slow server answers.
        PermissionChecks::Answer answer = [self = QPointer(this), permission](std::optional<QString> missing) {
            if (self)
                self->answered(permission, self->answer(permission, missing));
        };
        if (permission == Permission::tray)
            sources_.checks.trayHost(std::move(answer));
        else if (permission == Permission::services)
            sources_.checks.systemServices(std::move(answer));
        else if (permission == Permission::location)
            sources_.checks.locationService(std::move(answer));
        else
            sources_.checks.audioInput(std::move(answer));
    }
}

// Turns a raw reply into a state. For a location the source has not settled, a present service
// gives askable and an absent one gives its reason; a source that already has a place gives
// granted whatever the reply says.
PermissionState Permissions::answer(Permission permission, const std::optional<QString>& missing) const
{
    // A microphone is not yet a voice: the recogniser needs its model too.
    if (permission == Permission::voice && !missing && !sources_.recognizer.available())
        return PermissionState::missing(QStringLiteral("нет модели распознавания речи"));
    // What the source knows by now outweighs the service's presence; with
    // the service there and no answer from it yet, the row asks.
    if (permission == Permission::location)
        return read(permission).value_or(missing ? PermissionState::missing(*missing) : PermissionState::askable());
    return from(missing);
}

void Permissions::answered(Permission permission, PermissionState state)
{
    // Removed before the comparison, so an unchanged reply frees the permission too. Left in the
    // set, it would be skipped by each later askAside().
    asking_.erase(permission);
    if (states_[permission] == state)
        return;
    states_[permission] = std::move(state);
    Q_EMIT changed();
}

TimerHandle Permissions::follow()
{
    // The callback holds a plain `this`, so the handle must be dropped before this object goes.
    return scheduler_.every(refreshSeconds, [this] { refresh(); });
}

void Permissions::ask(Permission permission, const SettingsActions& actions)
{
    // Judged by the stored state, so a press on a row that is no longer askable does nothing.
    if (state(permission).kind != PermissionState::Kind::askable)
        return;
    switch (permission) {
    case Permission::location:
        // The scarf follows the weather from now on, whatever the answer;
        // the scarf action asks for the place at once, and GeoClue's agent
        // asks the user.
        sources_.defaults.set(QStringLiteral("setting.scarf"), QStringLiteral("weather"));
        SettingsActions::call(actions.scarf);
        break;
    case Permission::calendar:
        sources_.calendar.requestEvents();
        break;
    case Permission::reminders:
        sources_.calendar.requestReminders();
        break;
    default:
        break;
    }
}

// Opens the folder for real instead of looking at permission bits. A missing folder and an
// unreadable one both give false; read() tells them apart afterwards.
bool Permissions::listable(const QString& path)
{
    DIR* folder = ::opendir(QFile::encodeName(path).constData());
    if (!folder)
        return false;
    ::closedir(folder);
    return true;
}

// Empty means "not decided here": callers then keep the old state, start from unknown, or fall
// back on the reply to a question.
std::optional<PermissionState> Permissions::read(Permission permission) const
{
    switch (permission) {
    case Permission::location: {
        // Given or found missing by asking for a place; otherwise the
        // service's presence, asked aside, decides.
        const LocationSource::Status status = sources_.location.status();
        if (LocationSource::granted(status))
            return PermissionState::granted();
        if (status == LocationSource::Status::restricted)
            return PermissionState::missing(QStringLiteral("нет службы GeoClue"));
        return std::nullopt;
    }
    case Permission::accessibility:
        return from(sources_.checks.windowControl());
    case Permission::calendar:
        return sources_.calendar.eventsAccess() ? PermissionState::granted() : PermissionState::askable();
    case Permission::reminders:
        return sources_.calendar.remindersAccess() ? PermissionState::granted() : PermissionState::askable();
    case Permission::downloads: {
        const QString folder = AppPaths::downloadsFolder();
        if (listable(folder))
            return PermissionState::granted();
        return PermissionState::missing(QFileInfo::exists(folder) ? QStringLiteral("папка не открывается")
                                                                  : QStringLiteral("папки нет"));
    }
    case Permission::voice:
    case Permission::tray:
    case Permission::services:
        return std::nullopt;
    }
    // Reached only by a value outside the named cases, since each case above returns; the row
    // would then show an empty reason.
    return PermissionState::missing({});
}
