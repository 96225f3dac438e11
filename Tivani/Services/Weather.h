#pragma once

#include "platform/foundation/Date.h"
#include "platform/weather/Temperature.h"

#include <QString>

#include <vector>

namespace orvo::app {

// The forecast of an event's place and time: its day, and its hours in ascending time.
struct Weather {
    struct Day {
        // The start of the forecast day where the place lies.
        platform::Date date;
        platform::Temperature highTemperature;
        platform::Temperature lowTemperature;
        // The symbol of the day's condition ("sun.max", "cloud.rain", …).
        QString symbolName;

        friend bool operator==(const Day&, const Day&) = default;
    };

    struct Hour {
        // The start of the hour.
        platform::Date date;
        platform::Temperature temperature;
        QString symbolName;

        friend bool operator==(const Hour&, const Hour&) = default;
    };

    Day day;
    std::vector<Hour> hours;
    // From this moment on the record is stale and is asked for again.
    platform::Date expirationDate;

    friend bool operator==(const Weather&, const Weather&) = default;
};

} // namespace orvo::app
