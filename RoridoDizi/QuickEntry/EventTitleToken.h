#pragma once

#include "platform/foundation/TextRange.h"

namespace orvo::core {

// What a highlighted stretch of a typed title is.
enum class EventTitleTokenKind {
    date,     // a day: relative day word, weekday, named or numeric date
    time,     // a clock time or range, and also a start given as "in 20 minutes"
    duration, // the event's length
    allDay,   // an all-day phrase
    calendar, // a trailing "/name" that picks a calendar
};

// One understood stretch, in UTF-16 units of the title exactly as typed. A calendar token
// runs from its slash to the end of the calendar's name.
struct EventTitleToken {
    EventTitleTokenKind kind = EventTitleTokenKind::date;
    platform::TextRange range;

    friend bool operator==(const EventTitleToken&, const EventTitleToken&) = default;
};

} // namespace orvo::core
