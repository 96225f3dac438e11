/*
 * Checks the two lookups that turn a WMO weather code into a condition and a condition into a
 * symbol name for day or night. One table covers codes that have a condition, and a second test
 * covers codes that have none.
 */
#include "platform/weather/WeatherCondition.h"

#include <gtest/gtest.h>

using orvo::platform::WeatherCondition;
using orvo::platform::weatherConditionFromWmoCode;
using orvo::platform::weatherSymbolName;

namespace {

TEST(WeatherCondition, WmoCodesMapToConditionsAndSymbols) {
    struct Case {
        int code;
        WeatherCondition condition;
        const char* daySymbol;
        const char* nightSymbol;
    };
    const Case cases[] = {
        {0, WeatherCondition::clear, "sun.max", "moon.stars"},
        {2, WeatherCondition::partlyCloudy, "cloud.sun", "cloud.moon"},
        {3, WeatherCondition::cloudy, "cloud", "cloud"},
        {48, WeatherCondition::foggy, "cloud.fog", "cloud.fog"},
        {55, WeatherCondition::drizzle, "cloud.drizzle", "cloud.drizzle"},
        {67, WeatherCondition::freezingRain, "cloud.sleet", "cloud.sleet"},
        {65, WeatherCondition::heavyRain, "cloud.heavyrain", "cloud.heavyrain"},
        {75, WeatherCondition::heavySnow, "snowflake", "snowflake"},
        {80, WeatherCondition::rainShowers, "cloud.sun.rain", "cloud.moon.rain"},
        {95, WeatherCondition::thunderstorms, "cloud.bolt.rain", "cloud.bolt.rain"},
        {99, WeatherCondition::hail, "cloud.hail", "cloud.hail"},
    };
    for (const Case& row : cases) {
        // A wrong condition ends the test at this row. The symbol lookups below take the row's own
        // condition, not the result of this call, so they test the second lookup by itself.
        ASSERT_EQ(weatherConditionFromWmoCode(row.code), row.condition) << row.code;
        EXPECT_EQ(weatherSymbolName(row.condition, true), QLatin1String(row.daySymbol)) << row.code;
        EXPECT_EQ(weatherSymbolName(row.condition, false), QLatin1String(row.nightSymbol))
            << row.code;
    }
}

TEST(WeatherCondition, CodesOutsideTheForecastTableHaveNoCondition) {
    // -1 and 100 lie beyond the two ends, while 4 and 50 fall in gaps between known codes, so a
    // plain range check would not be enough.
    for (int code : {-1, 4, 50, 100})
        EXPECT_EQ(weatherConditionFromWmoCode(code), std::nullopt) << code;
}

} // namespace
