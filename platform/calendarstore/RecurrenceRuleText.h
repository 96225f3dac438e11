#pragma once

#include "platform/calendarstore/RecurrenceRule.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::platform::calendarstore {

// A series' rule as the store keeps it on an item (the text of an RRULE value) and as a
// structured rule. An end by date is an instant here; in the text it is a date for all-day
// series and a UTC time otherwise, as iCalendar asks.
class RecurrenceRuleText {
public:
    RecurrenceRuleText() = delete;

    // `zone` is where an all-day series' end date is read from the instant.
    static QString format(const RecurrenceRule& rule, bool isAllDay, const TimeZone& zone);
    // None when the text is no rule. An end date, or a time without zone, is taken in `zone`;
    // an end date stands for the last second of that day.
    static std::optional<RecurrenceRule> parse(const QString& text, const TimeZone& zone);
};

} // namespace orvo::platform::calendarstore
