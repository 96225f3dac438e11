#pragma once

#include "Tivani/Dates/DateIntervalFormatter.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponentsFormatter.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DateFormatterStyles.h"
#include "platform/foundation/RelativeDateTimeFormatter.h"

#include <QString>

namespace orvo::app {

// The formatters the event list and its rows write with, made once per calendar and pattern
// and then shared: a list of a hundred rows asks for the same few formatters a hundred times.
// Main thread only; a returned formatter lives until the cache is full and starts over, so
// callers use it at once and keep no reference.
class RowFormatters {
public:
    RowFormatters() = delete;

    // Times alone ("10:00 - 11:00 AM") or dates alone, by style.
    static DateIntervalFormatter& interval(const platform::Calendar& calendar,
                                           platform::DateStyle dateStyle,
                                           platform::DateStyle timeStyle);
    // By a template of fields: "ddMMMM", "ddMMyyyyHm".
    static DateIntervalFormatter& interval(const platform::Calendar& calendar,
                                           const QString& dateTemplate);
    // A section's day: "EEEE d MMM" in the calendar's locale.
    static const platform::DateFormatter& day(const platform::Calendar& calendar,
                                              const QString& dateTemplate);
    // "yesterday", "3 days ago".
    static const platform::RelativeDateTimeFormatter&
    relativeNamed(const platform::Calendar& calendar);
    // A gap between events: "1h 30m".
    static const platform::DateComponentsFormatter&
    hoursAndMinutes(const platform::Calendar& calendar);
    // How long a reminder is overdue: at most two of days, hours and minutes, "2d 3h".
    static const platform::DateComponentsFormatter& overdue(const platform::Calendar& calendar);
};

} // namespace orvo::app
