#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::app {

// A day of the Chinese lunar calendar, named as a cell or the status item shows it.
struct ChineseLunarDate {
    // The month's name on the first day of a lunar month, otherwise the day's name.
    QString cellText;
    // The month's name followed by the day's name ("正月初二").
    QString fullText;
    bool isFirstDay = false;

    // The lunar date of the instant's day in the device's time zone.
    static std::optional<ChineseLunarDate> from(platform::Date date);
    // The same, with the day read in `zone`. Answers are kept per day and zone.
    static std::optional<ChineseLunarDate> from(platform::Date date,
                                                const platform::TimeZone& zone);

    friend bool operator==(const ChineseLunarDate&, const ChineseLunarDate&) = default;
};

} // namespace orvo::app
