#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// How often a stored series repeats. The agenda holds only daily to yearly rules; the finer
// ones exist because a calendar file may carry them and the store must be able to say so.
enum class RecurrenceFrequency { secondly, minutely, hourly, daily, weekly, monthly, yearly };

// A weekday (1 = Sunday … 7 = Saturday) with the week it is restricted to: 0 for every week,
// 1 … 5 counted from the start of the period, -1 … -5 from its end.
struct RecurrenceDayOfWeek {
    int dayOfTheWeek = 1;
    int weekNumber = 0;

    friend bool operator==(const RecurrenceDayOfWeek&, const RecurrenceDayOfWeek&) = default;
};

// How a stored series ends: on an instant, or after a number of occurrences.
struct RecurrenceEnd {
    std::optional<Date> endDate; // present for an end by date
    int occurrenceCount = 0;     // the number of occurrences when there is no end date

    static RecurrenceEnd byDate(Date date) { return {date, 0}; }
    static RecurrenceEnd byCount(int count) { return {std::nullopt, count}; }

    friend bool operator==(const RecurrenceEnd&, const RecurrenceEnd&) = default;
};

// A recurrence rule as the local calendar store keeps it on a series, shaped after the
// iCalendar rule: an empty list stands for a part the rule does not have. Days of the month,
// weeks and days of the year and set positions count from the end when negative.
struct RecurrenceRule {
    RecurrenceFrequency frequency = RecurrenceFrequency::daily;
    int interval = 1;
    std::vector<RecurrenceDayOfWeek> daysOfTheWeek;
    std::vector<int> daysOfTheMonth;
    std::vector<int> monthsOfTheYear;
    std::vector<int> weeksOfTheYear;
    std::vector<int> daysOfTheYear;
    std::vector<int> setPositions;
    std::optional<RecurrenceEnd> recurrenceEnd; // none: the series never ends

    friend bool operator==(const RecurrenceRule&, const RecurrenceRule&) = default;
};

} // namespace orvo::platform::calendarstore
