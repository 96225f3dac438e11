#pragma once

#include "RoridoDizi/QuickEntry/EventTitleValues.h"

#include <cstdint>
#include <optional>

namespace orvo::core {

// What one understood phrase of a typed title says, before the parser front picks the
// phrases that decide the result.

// A day phrase. One phrase may name a day and a time of day together.
struct EventTitleDateMatch {
    std::optional<std::int64_t> dayOffset; // whole days after the reference day
    std::optional<EventTitleTime> time;
    std::optional<EventTitleNumericDate> numericDate;
    std::optional<EventTitleWeekday> weekday;

    friend bool operator==(const EventTitleDateMatch&, const EventTitleDateMatch&) = default;
};

// A clock time, or a range of two.
struct EventTitleTimeMatch {
    EventTitleTime time;
    std::optional<EventTitleTime> endTime;

    friend bool operator==(const EventTitleTimeMatch&, const EventTitleTimeMatch&) = default;
};

struct EventTitleRelativeStartMatch {
    EventTitleRelativeStart relativeStart;

    friend bool operator==(const EventTitleRelativeStartMatch&,
                           const EventTitleRelativeStartMatch&) = default;
};

struct EventTitleDurationMatch {
    EventTitleDuration duration;

    friend bool operator==(const EventTitleDurationMatch&,
                           const EventTitleDurationMatch&) = default;
};

} // namespace orvo::core
