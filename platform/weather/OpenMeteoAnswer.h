#pragma once

#include "platform/weather/Forecasts.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace orvo::platform {

// Reading an Open-Meteo forecast asked with "timeformat=unixtime": "daily" and "hourly"
// hold one array per variable, index by index, and "daily_units" and "hourly_units" name
// the temperature unit. Each day's time is the instant its day begins where the place lies.
struct OpenMeteoAnswer {
    std::vector<DailyForecast> days;
    // The instant each day ends: the next day's start, else a day after its own.
    std::vector<Date> dayEnds;
    std::vector<HourlyForecast> hours;

    static constexpr qsizetype maxBytes = 1024 * 1024;
    // More entries than a forecast service gives for its longest range.
    static constexpr qsizetype maxEntries = 5000;

    // Entries with a missing value (null, as the service writes gaps) are left out; a code
    // outside the weather table gets the unknown symbol. Throws JsonError for malformed or
    // oversized input, arrays of different lengths, too many entries or an unknown unit.
    static OpenMeteoAnswer decode(const QByteArray& body);
};

} // namespace orvo::platform
