#pragma once

#include "RoridoDizi/QuickEntry/EventTitleToken.h"
#include "RoridoDizi/QuickEntry/EventTitleValues.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::core {

// The answer of one title parse: the title without the understood phrases, what the
// deciding phrases say, and every understood stretch for highlighting. Several day fields
// may be present at once; readers take them in the order dayOffset, numericDate, weekday.
struct EventTitleParseResult {
    QString cleanedTitle;
    std::optional<std::int64_t> dayOffset;
    std::optional<EventTitleNumericDate> numericDate;
    std::optional<EventTitleWeekday> weekday;
    // The first time phrase's start, or the time carried by the first day phrase.
    std::optional<EventTitleTime> time;
    std::optional<EventTitleTime> endTime;
    std::optional<EventTitleRelativeStart> relativeStart;
    std::optional<EventTitleDuration> duration;
    bool isAllDay = false;
    // The calendar name typed after the last "/", trimmed.
    std::optional<QString> calendarQuery;
    // Sorted by location; tokens that start together keep their kind's order.
    std::vector<EventTitleToken> tokens;

    // The result for an empty title, which the editor shows before its first parse.
    static const EventTitleParseResult& empty();

    friend bool operator==(const EventTitleParseResult&, const EventTitleParseResult&) = default;
};

} // namespace orvo::core
