#pragma once

#include "platform/foundation/Date.h"
#include "platform/weather/Temperature.h"

#include <QString>

#include <vector>

namespace orvo::platform {

// One day of a forecast; `date` is the start of the day where the place lies.
struct DailyForecast {
    Date date;
    Temperature highTemperature;
    Temperature lowTemperature;
    QString symbolName;

    friend bool operator==(const DailyForecast&, const DailyForecast&) = default;
};

// One hour of a forecast; `date` is the start of the hour.
struct HourlyForecast {
    Date date;
    Temperature temperature;
    QString symbolName;

    friend bool operator==(const HourlyForecast&, const HourlyForecast&) = default;
};

// The days and hours a forecast request asked for, in ascending time, each list with the
// date after which it is stale.
struct Forecasts {
    std::vector<DailyForecast> days;
    Date daysExpirationDate;
    std::vector<HourlyForecast> hours;
    Date hoursExpirationDate;

    friend bool operator==(const Forecasts&, const Forecasts&) = default;
};

} // namespace orvo::platform
