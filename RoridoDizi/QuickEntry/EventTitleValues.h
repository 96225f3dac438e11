#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvo::core {

// The small values a typed title's phrases mean. Amounts are 64-bit, because a title can
// carry any number of digits and a reader must never wrap one silently.

// A wall-clock time: hour 0 … 23, minute 0 … 59.
struct EventTitleTime {
    int hour = 0;
    int minute = 0;

    friend bool operator==(const EventTitleTime&, const EventTitleTime&) = default;
};

// A calendar day given by numbers or by a month name. A year below 100 has already been
// widened by 2000 by the reader that found it.
struct EventTitleNumericDate {
    int month = 1; // 1 … 12
    int day = 1;   // 1 … 31
    std::optional<int> year;

    friend bool operator==(const EventTitleNumericDate&, const EventTitleNumericDate&) = default;
};

enum class EventTitleWeekdayOccurrence {
    nearest,   // the next such weekday, counting today: 0 … 6 days ahead
    following, // a week after the nearest one: 7 … 13 days ahead
};

struct EventTitleWeekday {
    int weekday = 1; // 1 = Sunday … 7 = Saturday
    EventTitleWeekdayOccurrence occurrence = EventTitleWeekdayOccurrence::nearest;

    friend bool operator==(const EventTitleWeekday&, const EventTitleWeekday&) = default;
};

enum class EventTitleDurationUnit { minute, hour, day, week };

// How long the event lasts.
struct EventTitleDuration {
    std::int64_t value = 0;
    EventTitleDurationUnit unit = EventTitleDurationUnit::minute;

    friend bool operator==(const EventTitleDuration&, const EventTitleDuration&) = default;
};

// A start given as an amount of time after the reference moment.
struct EventTitleRelativeStart {
    std::int64_t value = 0;
    EventTitleDurationUnit unit = EventTitleDurationUnit::minute;

    friend bool operator==(const EventTitleRelativeStart&,
                           const EventTitleRelativeStart&) = default;
};

// The half of the day of a 12-hour time; absent means a 24-hour reading.
enum class EventTitleMeridiem { am, pm };

// One written form of a weekday name in a parser's language. Full names tolerate small
// typing errors, abbreviations do not.
struct EventTitleWeekdayCandidate {
    QString name; // already folded: no case, no diacritics
    int weekday = 1;
    bool allowsFuzzyMatching = false;
};

} // namespace orvo::core
