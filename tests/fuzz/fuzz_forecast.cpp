// The forecast service's answer as any server, or anything between, may send
// it: what reads as the weather now has finite figures, and its wear and log
// line are made from them.

#include "FuzzSupport.h"

#include "system/weather/WeatherForecast.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<WeatherNow> now = WeatherNow::parse(FuzzSupport::bytesOf(data, size));
    if (!now)
        return 0;
    if (!std::isfinite(now->temperature) || !std::isfinite(now->precipitation))
        FuzzSupport::broken("a figure that is no number");
    (void)now->wear();
    (void)now->summary();
    return 0;
}
