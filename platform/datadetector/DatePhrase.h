#pragma once

#include "platform/datadetector/WordRole.h"
#include "platform/foundation/TimeZone.h"

#include <cstddef>
#include <optional>

namespace orvo::platform::datadetector {

// A day as the text names it, before it is placed relative to the reference date.
struct DaySpec {
    enum class Kind { relative, weekday, calendar };

    Kind kind = Kind::relative;
    int dayOffset = 0; // relative: days from today
    int weekday = 0;   // weekday: 1 (Sunday) … 7
    WeekdayModifier modifier = WeekdayModifier::none;
    std::optional<int> year; // calendar
    int month = 0;
    int day = 0;

    friend bool operator==(const DaySpec&, const DaySpec&) = default;
};

// A clock time on the 24-hour clock.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;

    int secondsIntoDay() const { return hour * 3600 + minute * 60 + second; }
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// A length: clock seconds, or whole calendar days (which a daylight-saving change does not
// shorten).
struct Length {
    double seconds = 0;
    int days = 0;

    friend bool operator==(const Length&, const Length&) = default;
};

// One date phrase as read from the tokens, in the text's own terms.
struct DatePhrase {
    std::size_t firstToken = 0;
    std::size_t endToken = 0; // the token after the phrase
    std::optional<DaySpec> day;
    std::optional<DaySpec> lastDay; // a range of days
    std::optional<ClockTime> time;
    std::optional<ClockTime> endTime; // a range of times
    std::optional<Length> length;
    bool allDay = false;
    std::optional<TimeZone> timeZone;
};

} // namespace orvo::platform::datadetector
