/*
 * Turns a numeric weather code into a condition, and a condition into the name of its symbol. The
 * first step is a lookup in a fixed table, the second a switch in which daylight matters for some
 * conditions only. Neither step keeps any state.
 */
#include "platform/weather/WeatherCondition.h"

#include <array>
#include <utility>

namespace orvo::platform {
namespace {

// Several codes share a condition, so the way back to a code is lost: 51, 53 and 55 are all
// drizzle, and 82 counts as heavyRain, not as rainShowers like 80 and 81. A new row needs the
// array's size raised too, or the table does not compile.
constexpr std::array<std::pair<int, WeatherCondition>, 28> kWmoCodes{{
    {0, WeatherCondition::clear},
    {1, WeatherCondition::mostlyClear},
    {2, WeatherCondition::partlyCloudy},
    {3, WeatherCondition::cloudy},
    {45, WeatherCondition::foggy},
    {48, WeatherCondition::foggy},
    {51, WeatherCondition::drizzle},
    {53, WeatherCondition::drizzle},
    {55, WeatherCondition::drizzle},
    {56, WeatherCondition::freezingDrizzle},
    {57, WeatherCondition::freezingDrizzle},
    {61, WeatherCondition::rain},
    {63, WeatherCondition::rain},
    {65, WeatherCondition::heavyRain},
    {66, WeatherCondition::freezingRain},
    {67, WeatherCondition::freezingRain},
    {71, WeatherCondition::snow},
    {73, WeatherCondition::snow},
    {75, WeatherCondition::heavySnow},
    {77, WeatherCondition::snow},
    {80, WeatherCondition::rainShowers},
    {81, WeatherCondition::rainShowers},
    {82, WeatherCondition::heavyRain},
    {85, WeatherCondition::snowShowers},
    {86, WeatherCondition::snowShowers},
    {95, WeatherCondition::thunderstorms},
    {96, WeatherCondition::hail},
    {99, WeatherCondition::hail},
}};

} // namespace

// Compares the codes one by one, so the table's order does not matter; a gap such as 4 and a
// negative code both give nullopt.
std::optional<WeatherCondition> weatherConditionFromWmoCode(int code) {
    for (const auto& [candidate, condition] : kWmoCodes) {
        if (candidate == code)
            return condition;
    }
    return std::nullopt;
}

QString weatherSymbolName(WeatherCondition condition, bool isDaylight) {
    // Without a default label, a compiler can warn when a new condition has no case here.
    switch (condition) {
    case WeatherCondition::clear:
    case WeatherCondition::mostlyClear:
        return isDaylight ? QStringLiteral("sun.max") : QStringLiteral("moon.stars");
    case WeatherCondition::partlyCloudy:
        return isDaylight ? QStringLiteral("cloud.sun") : QStringLiteral("cloud.moon");
    case WeatherCondition::cloudy:
        return QStringLiteral("cloud");
    case WeatherCondition::foggy:
        return QStringLiteral("cloud.fog");
    case WeatherCondition::drizzle:
        return QStringLiteral("cloud.drizzle");
    case WeatherCondition::freezingDrizzle:
    case WeatherCondition::freezingRain:
        return QStringLiteral("cloud.sleet");
    case WeatherCondition::rain:
        return QStringLiteral("cloud.rain");
    case WeatherCondition::heavyRain:
        return QStringLiteral("cloud.heavyrain");
    case WeatherCondition::snow:
    // Snow showers look the same by day and night, unlike rain showers.
    case WeatherCondition::snowShowers:
        return QStringLiteral("cloud.snow");
    case WeatherCondition::heavySnow:
        return QStringLiteral("snowflake");
    case WeatherCondition::rainShowers:
        return isDaylight ? QStringLiteral("cloud.sun.rain") : QStringLiteral("cloud.moon.rain");
    case WeatherCondition::thunderstorms:
        return QStringLiteral("cloud.bolt.rain");
    case WeatherCondition::hail:
        return QStringLiteral("cloud.hail");
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return unknownWeatherSymbolName;
}

} // namespace orvo::platform
