/*
 * Builds the request for the weather at a place, reads the service's JSON answer and decides what
 * the cat wears for it. The path runs one way: a URL goes out, the answer's bytes come back
 * through parse, and wear and summary work on the finite numbers it lets through. Nothing is kept
 * between calls.
 */
#include "system/weather/WeatherForecast.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

bool isRain(int code)
{
    return (code >= 51 && code <= 67) || code == 80 || code == 81 || code == 82 || (code >= 95 && code <= 99);
}

bool isSnow(int code)
{
    return (code >= 71 && code <= 77) || code == 85 || code == 86;
}

} // namespace

QUrl WeatherNow::request(const QUrl& base, double latitude, double longitude)
{
    QUrl url = base;
    QString path = base.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/v1/forecast"));
    // QString::number is the C locale's, whatever the user's.
    url.setQuery(QStringLiteral("latitude=") + QString::number(latitude, 'f', 2) + QStringLiteral("&longitude=") +
                 QString::number(longitude, 'f', 2) +
                 QStringLiteral("&current=temperature_2m,precipitation,weather_code"));
    return url;
}

std::optional<WeatherNow> WeatherNow::parse(const QByteArray& body)
{
    // Bad JSON gives a null document and a missing key an undefined value, so the lookups can run
    // before the one check that rejects them.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue current = document.object().value(QStringLiteral("current"));
    const QJsonValue temperature = current.toObject().value(QStringLiteral("temperature_2m"));
    if (!document.isObject() || !current.isObject() || !temperature.isDouble() ||
        !std::isfinite(temperature.toDouble()))
        return std::nullopt;
    WeatherNow now;
    now.temperature = temperature.toDouble();
    const QJsonValue precipitation = current.toObject().value(QStringLiteral("precipitation"));
    if (precipitation.isDouble() && std::isfinite(precipitation.toDouble()))
        now.precipitation = precipitation.toDouble();
    // A whole number in the int range; anything else is no code.
    const double code = current.toObject().value(QStringLiteral("weather_code")).toDouble(0.5);
    // A missing or mistyped code reads as 0.5, fails the whole-number test and leaves 0; 73.0
    // passes as 73. The bound keeps the cast within int.
    if (code == std::trunc(code) && std::abs(code) < 1e9)
        now.code = int(code);
    return now;
}

CatWear WeatherNow::wear() const
{
    // A rain code counts even at 0 mm. Code 3 with 0.2 mm is rain too, code 73 with 2.5 mm is not.
    const bool rains = isRain(code) || (precipitation > 0.1 && !isSnow(code));
    const bool cold = temperature <= 5.0;
    CatWear wear;
    if (cold)
        wear = wear | CatWear::scarf;
    if (rains)
        wear = wear | CatWear::rain;
    return wear;
}

QString WeatherNow::summary() const
{
    return QString::asprintf("%.1f°, осадки %.1f мм, код %d →", temperature, precipitation, code);
}
