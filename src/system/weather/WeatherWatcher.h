#pragma once

#include "cat/sprites/CatWear.h"
#include "platform/location/LocationSource.h"
#include "platform/network/HttpFetch.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class Defaults;
struct WeatherNow;

// Dresses the cat for the weather: once an hour it asks the forecast service
// for the weather now at the user's place (located anew at most every three
// hours, else the place stored in "weatherLat"/"weatherLon") and hands the
// wear to the hub. Only while the scarf follows the weather; otherwise it
// reports the empty wear once.
class WeatherWatcher final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Defaults& defaults;
        LocationSource& location;
        HttpFetch& fetch;
        // The forecast service: Open-Meteo's public host in the app.
        QUrl service;
    };

    explicit WeatherWatcher(Services services, QObject* parent = nullptr);

    std::function<void(CatWear wear)> onWear;
    CatWear wear() const { return wear_; }

    // Arms the hourly refresh and refreshes at once. The hub calls it once.
    void start();
    bool running() const { return timer_.isActive(); }
    void refresh();

    static constexpr double refreshInterval = 3600;
    static constexpr double relocateAfter = 10800;
    static QUrl openMeteo() { return QUrl(QStringLiteral("https://api.open-meteo.com")); }

private:
    struct Place {
        double latitude;
        double longitude;
    };

    void locate();
    void fetch(const Place& place);
    void located(double latitude, double longitude);
    void statusChanged(LocationSource::Status status);
    void answered(const HttpFetch::Reply& reply);
    void apply(const WeatherNow& now);
    std::optional<Place> savedPlace() const;

    Services services_;
    std::optional<Place> place_;
    std::optional<double> locatedAt_;
    TimerHandle timer_;
    // A newer request replaces an older one still under way.
    HttpFetch::Handle request_;
    CatWear wear_;
};
