/*
 * Keeps the cat's wear in step with the weather through a chain of callbacks: the timer calls
 * refresh, which may ask for a new location and fetches the weather for the place already known,
 * and the reply is parsed, stored as the wear and passed to onWear. The place is shared by both
 * halves: it comes from the stored defaults at start and is overwritten by each location found.
 * Failures are logged and leave the last place and wear standing until a later refresh.
 */
#include "system/weather/WeatherWatcher.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "system/weather/WeatherForecast.h"

#include <cmath>

namespace {

const QString latitudeKey = QStringLiteral("weatherLat");
const QString longitudeKey = QStringLiteral("weatherLon");

} // namespace

WeatherWatcher::WeatherWatcher(Services services, QObject* parent) : QObject(parent), services_(std::move(services))
{
    connect(&services_.location, &LocationSource::located, this, &WeatherWatcher::located);
    connect(&services_.location, &LocationSource::statusChanged, this, &WeatherWatcher::statusChanged);
    connect(&services_.location, &LocationSource::failed, this, [](const QString& reason) {
        DebugLog::write("weather", "место не определилось:", reason);
    });
}

std::optional<WeatherWatcher::Place> WeatherWatcher::savedPlace() const
{
    // Range-checked: a hand-edited default never reaches the request.
    const auto latitude = services_.defaults.real(latitudeKey);
    const auto longitude = services_.defaults.real(longitudeKey);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return Place{*latitude, *longitude};
}

void WeatherWatcher::start()
{
    // The stored place lets the first refresh fetch without waiting for a location. It does not
    // set locatedAt_, so that refresh asks for a fresh location as well.
    if (const auto saved = savedPlace())
        place_ = saved;
    timer_ = services_.scheduler.every(refreshInterval, [this] { refresh(); }, 300);
    refresh();
}

void WeatherWatcher::refresh()
{
    if (CatSettings::scarf() != CatSettings::Scarf::weather) {
        // The wear is emptied before the call, so the following refreshes find it empty and stay
        // silent. The timer keeps running, which is how a later switch back to the weather is
        // noticed within the hour.
        if (!wear_.isEmpty()) {
            wear_ = {};
            if (onWear)
                onWear(wear_);
        }
        return;
    }
    // locatedAt_ is set only when a location arrives, so a failed attempt is repeated at the next
    // refresh instead of after three hours.
    if (!locatedAt_ || services_.clock.uptime() - *locatedAt_ > relocateAfter)
        locate();
    if (place_)
        fetch(*place_);
}

void WeatherWatcher::locate()
{
    switch (services_.location.status()) {
    case LocationSource::Status::authorized:
        services_.location.requestLocation();
        return;
    // The request is made while the permission is still open; statusChanged makes it again once it
    // is granted.
    case LocationSource::Status::notDetermined:
        DebugLog::write("weather", "спрашиваю разрешение на геолокацию");
        services_.location.requestLocation();
        return;
    case LocationSource::Status::restricted:
    case LocationSource::Status::denied:
        DebugLog::write("weather", "геолокация запрещена — погоды не будет (Параметры → Конфиденциальность → "
                                   "Местоположение)");
        return;
    }
}

void WeatherWatcher::statusChanged(LocationSource::Status status)
{
    DebugLog::write("weather", "разрешение:", qint64(status));
    if (LocationSource::granted(status))
        services_.location.requestLocation();
}

void WeatherWatcher::located(double latitude, double longitude)
{
    // Has to be read before place_ is assigned, or the first location would look like a known one
    // and its weather would wait for the next refresh.
    const bool first = !place_;
    place_ = Place{latitude, longitude};
    locatedAt_ = services_.clock.uptime();
    services_.defaults.set(latitudeKey, latitude);
    services_.defaults.set(longitudeKey, longitude);
    DebugLog::write("weather", "место:", "•••");
    // A known place is refreshed at the next hour; a first one at once.
    if (first)
        fetch(*place_);
}

void WeatherWatcher::fetch(const Place& place)
{
    HttpFetch::Request request;
    request.url = WeatherNow::request(services_.service, place.latitude, place.longitude);
    request_ = services_.fetch.get(request, [this](const HttpFetch::Reply& reply) { answered(reply); });
}

void WeatherWatcher::answered(const HttpFetch::Reply& reply)
{
    // A reply that failed and one that does not parse end the same way: the wear stays as it was,
    // and only the log tells them apart.
    const std::optional<WeatherNow> now = reply.answered() ? WeatherNow::parse(reply.body) : std::nullopt;
    if (!now) {
        DebugLog::write("weather", "погода не пришла:", reply.answered() ? QStringLiteral("непонятный ответ") : reply.error);
        return;
    }
    apply(*now);
}

void WeatherWatcher::apply(const WeatherNow& now)
{
    wear_ = now.wear();
    DebugLog::write("weather", now.summary(), wear_.contains(CatWear::rain) ? QStringLiteral("дождь") : QString(),
                    wear_.contains(CatWear::scarf) ? QStringLiteral("шарф") : QString());
    // Called for each good answer, even when the wear has not changed.
    if (onWear)
        onWear(wear_);
}
