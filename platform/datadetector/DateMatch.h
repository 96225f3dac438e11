#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/TextRange.h"
#include "platform/foundation/TimeZone.h"

#include <optional>

namespace orvo::platform::datadetector {

enum class DateMatchKind {
    date,        // a day without a clock time: "tomorrow", "16/12", "next Friday"
    time,        // a clock time on no named day, placed on the reference day: "3pm"
    dateAndTime, // "tomorrow at 3pm"
    range,       // a start and an end: "3-5pm", "from Monday to Friday"
    duration,    // a length alone: "for 2 hours"; it has no date
    allDay,      // an all-day mention alone: "all day"; it stands for the reference day
};

// One date phrase found in a text.
//
// A day without a time starts at the start of that day. A range of days ends at the start of
// the day after its last day, so that `duration` covers it whole. A time with a length
// ("3pm for 2 hours") keeps its kind and carries the end and the length.
struct DateMatch {
    DateMatchKind kind = DateMatchKind::date;
    TextRange range;                  // UTF-16 units of the text as given
    std::optional<Date> date;         // the start; absent only for a lone duration
    std::optional<Date> endDate;      // ranges, and a start with a length
    double duration = 0;              // seconds from `date` to `endDate`, or the lone length
    bool hasTime = false;             // a clock time was written
    bool hasDay = false;              // a day was written, not only taken from the reference
    bool allDay = false;              // the phrase says "all day" (or its like)
    std::optional<TimeZone> timeZone; // the zone the text named ("3pm UTC")

    friend bool operator==(const DateMatch&, const DateMatch&) = default;
};

} // namespace orvo::platform::datadetector
