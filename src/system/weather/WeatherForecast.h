#pragma once

#include "cat/sprites/CatWear.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The current weather at a place as the forecast service gives it, and what
// the cat wears for it.
struct WeatherNow {
    double temperature = 0; // °C
    double precipitation = 0; // mm
    int code = 0; // WMO weather code

    // The service's address for the weather now at a place: the path, the
    // query keys in their order, the coordinates with two decimals (never
    // the user's decimal comma).
    static QUrl request(const QUrl& base, double latitude, double longitude);
    // The answer's "current" object; nothing unless its temperature is a
    // number. A missing or mistyped precipitation or code counts 0.
    static std::optional<WeatherNow> parse(const QByteArray& body);

    // A scarf at 5 °C or below; the rain item for a rain code, or more than
    // 0.1 mm of anything but snow.
    CatWear wear() const;
    // "-3.0°, осадки 2.5 мм, код 73 →" for the log.
    QString summary() const;
};
