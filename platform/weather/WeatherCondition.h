#pragma once

#include <QString>

#include <optional>

namespace orvo::platform {

// The sky and what falls from it, in the words the application's weather views use.
enum class WeatherCondition {
    clear,
    mostlyClear,
    partlyCloudy,
    cloudy,
    foggy,
    drizzle,
    freezingDrizzle,
    rain,
    heavyRain,
    freezingRain,
    snow,
    heavySnow,
    rainShowers,
    snowShowers,
    thunderstorms,
    hail,
};

// The condition of a WMO 4677 present-weather code as forecast services report it ("0" clear
// sky … "99" thunderstorm with heavy hail); none for a code outside the forecast table.
std::optional<WeatherCondition> weatherConditionFromWmoCode(int code);

// The name of the symbol that draws the condition: "sun.max", "cloud.moon.rain", …
// Clear and partly cloudy skies have a night form.
QString weatherSymbolName(WeatherCondition condition, bool isDaylight);

// The symbol shown when the service reports a code outside the table.
inline const QString unknownWeatherSymbolName = QStringLiteral("questionmark");

} // namespace orvo::platform
