/*
 * Checks the weather code that needs no running watcher: choosing the cat's wear from a reading,
 * building the forecast request and parsing the answer. Each test feeds in fixed values and
 * compares the result, so nothing goes over the network.
 */
#include "system/weather/WeatherForecast.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(WeatherNow, WhatTheCatWears)
{
    struct Case {
        double temperature;
        double precipitation;
        int code;
        CatWear wear;
    };
    // The scarf goes on at 5.0° and below, while 5.1° gives none. Rain comes from the code alone
    // (61 with 0 mm) or from more than 0.1 mm (0.2 with code 3), but codes 73 and 86 give no rain
    // even with 2.5 or 5 mm. Both can hold at once, as at -1° with code 95.
    const Case cases[] = {
        {5.0, 0, 0, CatWear::scarf},
        {5.1, 0, 0, {}},
        {12, 0, 61, CatWear::rain},
        {-3, 2.5, 73, CatWear::scarf}, // snow is no rain
        {8, 0.2, 3, CatWear::rain},
        {8, 0.1, 3, {}}, // exactly 0.1 is no rain
        {-1, 0, 95, CatWear::scarf | CatWear::rain},
        {20, 5, 86, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ((WeatherNow{c.temperature, c.precipitation, c.code}.wear()), c.wear)
            << c.temperature << "° " << c.precipitation << " mm code " << c.code;
}

TEST(WeatherNow, TheRequestKeepsTwoDecimalsWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // A Russian locale writes a decimal comma, which would spoil the query. setlocale returns null
    // when the system lacks this locale and then changes nothing, so only a successful switch is
    // undone below.
    const char* numeric = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    const QUrl url = WeatherNow::request(QUrl(QStringLiteral("https://api.open-meteo.com")), 55.7558, 37.6173);
    EXPECT_EQ(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
              "/v1/forecast?latitude=55.76&longitude=37.62&current=temperature_2m,precipitation,weather_code");
    EXPECT_EQ(url.host(), "api.open-meteo.com");
    // The base address may end in a slash without doubling it in the path, and negative
    // coordinates round the same way: -33.8688 becomes -33.87.
    EXPECT_EQ(WeatherNow::request(QUrl(QStringLiteral("http://127.0.0.1:8080/")), -33.8688, 151.2093).toString(),
              "http://127.0.0.1:8080/v1/forecast?latitude=-33.87&longitude=151.21"
              "&current=temperature_2m,precipitation,weather_code");
    if (numeric)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(WeatherNow, AnswersThatAreNotTheForecastGiveNothing)
{
    const auto now = WeatherNow::parse(R"({"current": {"temperature_2m": -2.5, "precipitation": 0.4, "weather_code": 71}})");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->temperature, -2.5);
    EXPECT_EQ(now->precipitation, 0.4);
    EXPECT_EQ(now->code, 71);
    EXPECT_EQ(now->summary(), "-2.5°, осадки 0.4 мм, код 71 →");

    const auto bare = WeatherNow::parse(R"({"current": {"temperature_2m": 3}})");
    ASSERT_TRUE(bare) << "no code and no precipitation count as 0";
    EXPECT_EQ(bare->code, 0);
    EXPECT_EQ(bare->precipitation, 0);
    // A field of the wrong kind counts as 0, like an absent one: the text "1" is no amount and
    // 61.5 is no code.
    const auto odd = WeatherNow::parse(R"({"current": {"temperature_2m": 3, "precipitation": "1", "weather_code": 61.5}})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->code, 0);
    EXPECT_EQ(odd->precipitation, 0);

    // The temperature is the one field that must be there as a number: text in its place, or
    // 1e999, which is beyond a double, rejects the whole answer.
    for (const char* body : {"", "<html>502</html>", "[]", R"({"current": []})", R"({"current": {}})",
                             R"({"current": {"temperature_2m": "3"}})", R"({"current": {"temperature_2m": 1e999}})",
                             R"({"error": true, "reason": "x"})"})
        EXPECT_FALSE(WeatherNow::parse(body)) << body;
}

} // namespace
