// Conversion between a recurrence rule and the rule the local calendar store keeps. Every
// rule of ours is written out whole; a stored rule is read only when it has one of the
// shapes a rule of ours can hold.
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <algorithm>

namespace orvo::core {

using platform::Calendar;
using platform::Date;
using platform::calendarstore::RecurrenceDayOfWeek;
using platform::calendarstore::RecurrenceEnd;
using platform::calendarstore::RecurrenceFrequency;
using platform::calendarstore::RecurrenceRule;

namespace {

bool isWeekdayNumber(int value) {
    return value >= 1 && value <= 7;
}

// Zero, 5 and anything below -1 fail. A stored position of -2, the last but one, therefore makes
// monthlyPattern give up on the rule instead of moving it to a neighbouring week.
bool isOrdinal(int value) {
    return (value >= 1 && value <= 4) || value == -1;
}

// An until end is written as the last second of its day, because the store's end is an instant:
// with midnight, an occurrence at 15:00 on the until day would fall outside the series. An empty
// result leaves the stored rule without an end.
std::optional<RecurrenceEnd> storeEnd(const EventRecurrence& rule, const Calendar& calendar) {
    switch (rule.end.kind()) {
    case EventRecurrence::End::Kind::until:
        if (const auto last = rule.untilInstant(calendar))
            return RecurrenceEnd::byDate(*last);
        return std::nullopt;
    case EventRecurrence::End::Kind::count:
        // End::count keeps whatever number it is given, so a count of 0 or -3 is raised to 1 here.
        return RecurrenceEnd::byCount(std::max(*rule.end.occurrenceCount(), 1));
    case EventRecurrence::End::Kind::never:
        break;
    }
    return std::nullopt;
}

// Undoes storeEnd. Going back to the start of the day drops the time that was added for the store,
// so an end at 23:59:59 on March 10 reads as March 10, 00:00. An end date takes precedence over a
// count.
EventRecurrence::End endOf(const RecurrenceRule& rule, const Calendar& calendar) {
    if (!rule.recurrenceEnd)
        return EventRecurrence::End::never();
    if (rule.recurrenceEnd->endDate)
        return EventRecurrence::End::until(calendar.startOfDay(*rule.recurrenceEnd->endDate));
    return EventRecurrence::End::count(rule.recurrenceEnd->occurrenceCount);
}

// The day pattern of a stored monthly or yearly rule, when it is one a rule of ours can hold.
struct MonthlyPattern {
    // At most one of the two fields is set. Both stay empty when the stored rule names no day,
    // which leaves the day to be filled in from the series start by resolved.
    std::optional<int> dayOfMonth;
    std::optional<EventRecurrence::NthWeekday> nthWeekday;
};

// Two levels of "none" matter here: an empty optional means the shape cannot be held and
// fromEventKit must refuse the rule, while a pattern with both fields empty is a valid answer.
std::optional<MonthlyPattern> monthlyPattern(const RecurrenceRule& rule) {
    if (rule.daysOfTheWeek.size() >= 2)
        return std::nullopt;
    // The n-th weekday can be stored in two ways: with the week number on the day itself, or with
    // week number 0 and a single set position. Day 3 with week 2, and day 3 with week 0 and set
    // positions {2}, both become NthWeekday{3, 2}. Using both ways at once is refused.
    if (rule.daysOfTheWeek.size() == 1) {
        const RecurrenceDayOfWeek& day = rule.daysOfTheWeek.front();
        if (!rule.daysOfTheMonth.empty() || (day.weekNumber != 0 && !rule.setPositions.empty()))
            return std::nullopt;
        // Without a week number or a position the rule means each such weekday of the month, and
        // several positions mean several days. NthWeekday holds one day only. This check also
        // guarantees that front() below has an element.
        if (day.weekNumber == 0 && rule.setPositions.size() != 1)
            return std::nullopt;
        const int ordinal = day.weekNumber != 0 ? day.weekNumber : rule.setPositions.front();
        if (!isOrdinal(ordinal) || !isWeekdayNumber(day.dayOfTheWeek))
            return std::nullopt;
        return MonthlyPattern{std::nullopt, EventRecurrence::NthWeekday{day.dayOfTheWeek, ordinal}};
    }
    // Days counted from the end of the month have no place in a rule of ours.
    if (!rule.setPositions.empty() || rule.daysOfTheMonth.size() > 1)
        return std::nullopt;
    if (rule.daysOfTheMonth.empty())
        return MonthlyPattern{};
    if (rule.daysOfTheMonth.front() < 1)
        return std::nullopt;
    // Values past the longest month are lowered, so 40 becomes 31; zero and negative days were
    // refused above.
    return MonthlyPattern{std::min(rule.daysOfTheMonth.front(), 31), std::nullopt};
}

} // namespace

// The start is not part of the returned rule. It only supplies the day pattern that the rule
// leaves open, so the caller has to use the same start for the event itself.
RecurrenceRule EventRecurrence::eventKitRule(Date start, const Calendar& calendar) const {
    const EventRecurrence rule = resolved(start, calendar);
    RecurrenceRule stored;
    // An interval below one, possible only by assigning the field, is no valid stored rule.
    stored.interval = std::max(rule.interval, 1);
    stored.recurrenceEnd = storeEnd(rule, calendar);
    switch (rule.frequency) {
    case Frequency::daily:
        stored.frequency = RecurrenceFrequency::daily;
        break;
    case Frequency::weekly:
        stored.frequency = RecurrenceFrequency::weekly;
        for (int weekday : rule.weekdays) {
            // Weekdays assigned straight to the field bypass the constructor's filter, so they are
            // checked again. The 0 means no particular week.
            if (isWeekdayNumber(weekday))
                stored.daysOfTheWeek.push_back({weekday, 0});
        }
        break;
    case Frequency::monthly:
    case Frequency::yearly:
        stored.frequency = rule.frequency == Frequency::monthly ? RecurrenceFrequency::monthly
                                                                : RecurrenceFrequency::yearly;
        if (rule.month)
            stored.monthsOfTheYear = {*rule.month};
        // The n-th weekday wins over the day of the month, and only one of them is written. If its
        // weekday number is out of range, the day of the month is used when there is one.
        if (rule.nthWeekday && isWeekdayNumber(rule.nthWeekday->weekday))
            stored.daysOfTheWeek = {{rule.nthWeekday->weekday, rule.nthWeekday->ordinal}};
        else if (rule.dayOfMonth)
            stored.daysOfTheMonth = {*rule.dayOfMonth};
        break;
    }
    return stored;
}

std::optional<EventRecurrence> EventRecurrence::fromEventKit(const RecurrenceRule& rule,
                                                             const Calendar& calendar) {
    // These parts have no counterpart in EventRecurrence. Ignoring them would turn the rule into
    // one with different occurrences, so it is refused whatever its frequency.
    if (!rule.weeksOfTheYear.empty() || !rule.daysOfTheYear.empty() ||
        rule.monthsOfTheYear.size() > 1)
        return std::nullopt;
    const End end = endOf(rule, calendar);
    const int interval = std::max(rule.interval, 1);
    switch (rule.frequency) {
    case RecurrenceFrequency::daily:
        // A daily rule narrowed to certain days, such as Monday to Friday, is refused: dropping
        // the filter would add occurrences on the other days.
        if (!rule.daysOfTheWeek.empty() || !rule.daysOfTheMonth.empty() ||
            !rule.monthsOfTheYear.empty() || !rule.setPositions.empty())
            return std::nullopt;
        return EventRecurrence(Frequency::daily, interval, {}, std::nullopt, std::nullopt,
                               std::nullopt, end);
    case RecurrenceFrequency::weekly: {
        if (!rule.daysOfTheMonth.empty() || !rule.setPositions.empty())
            return std::nullopt;
        std::vector<int> weekdays;
        for (const RecurrenceDayOfWeek& day : rule.daysOfTheWeek) {
            if (day.weekNumber != 0)
                return std::nullopt;
            weekdays.push_back(day.dayOfTheWeek); // the constructor keeps 1 … 7, sorted, once
        }
        return EventRecurrence(Frequency::weekly, interval, std::move(weekdays), std::nullopt,
                               std::nullopt, std::nullopt, end);
    }
    case RecurrenceFrequency::monthly:
    case RecurrenceFrequency::yearly: {
        const bool monthly = rule.frequency == RecurrenceFrequency::monthly;
        // The month field belongs to yearly rules, so a monthly rule limited to one month cannot
        // be held.
        if (monthly && !rule.monthsOfTheYear.empty())
            return std::nullopt;
        const auto pattern = monthlyPattern(rule);
        if (!pattern)
            return std::nullopt;
        std::optional<int> month;
        if (rule.monthsOfTheYear.size() == 1)
            month = std::clamp(rule.monthsOfTheYear.front(), 1, 12);
        return EventRecurrence(monthly ? Frequency::monthly : Frequency::yearly, interval, {},
                               pattern->dayOfMonth, pattern->nthWeekday, month, end);
    }
    // Frequencies finer than a day have no equivalent and end in none.
    case RecurrenceFrequency::secondly:
    case RecurrenceFrequency::minutely:
    case RecurrenceFrequency::hourly:
        break;
    }
    return std::nullopt;
}

} // namespace orvo::core
