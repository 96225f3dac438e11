/*
 * Computes day, week and month spans whose end is exclusive, lists the days in them and steps
 * dates from one period to another. A month's bounds are widened to whole weeks through
 * startOfWeek, the day walk goes from start to start through nextDayStart, and monthWeeks cuts
 * that walk into rows. DayTable holds such day starts beside their ends for binary search. The
 * first weekday is read from the calendar passed in, so a caller that wants another one must first
 * derive a calendar with it.
 */
#include "RoridoDizi/Layout/CalendarPeriod.h"

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateInterval;

namespace {

constexpr double kDay = 86'400;
constexpr double kWeek = 7 * kDay;

// The fallback carries its own sign and must agree with the day count: -1 goes with -kDay.
Date addingDays(const Calendar& calendar, Date date, int days, double fallbackSeconds) {
    return calendar.dateByAdding(CalendarComponent::day, days, date).value_or(date.addingSeconds(fallbackSeconds));
}

} // namespace

QString rawValue(CalendarPeriodKind kind) {
    switch (kind) {
    case CalendarPeriodKind::day: return QStringLiteral("day");
    case CalendarPeriodKind::week: return QStringLiteral("week");
    case CalendarPeriodKind::month: return QStringLiteral("month");
    }
    return {};
}

// Matching goes through rawValue, so both directions share one spelling. The comparison is exact,
// and an unknown text gives no kind.
std::optional<CalendarPeriodKind> calendarPeriodKindFromRaw(const QString& raw) {
    for (auto kind : allCalendarPeriodKinds) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

Calendar CalendarPeriod::calendar(const Calendar& calendar, int firstWeekday) {
    return calendar.withFirstWeekday(firstWeekday);
}

Date CalendarPeriod::startOfWeek(Date date, const Calendar& calendar) {
    const Date dayStart = calendar.startOfDay(date);
    const int weekday = calendar.component(CalendarComponent::weekday, dayStart);
    // Adding 7 keeps the remainder from going negative: with Monday (2) first, a Sunday (1) gives
    // (1 - 2 + 7) % 7 = 6 days back.
    const int offset = (weekday - calendar.firstWeekday() + 7) % 7;
    if (offset == 0)
        return dayStart;
    const auto weekStart = calendar.dateByAdding(CalendarComponent::day, -offset, dayStart);
    // A week may begin on a day whose midnight the clocks skipped.
    return weekStart ? calendar.startOfDay(*weekStart) : dayStart;
}

DateInterval CalendarPeriod::interval(CalendarPeriodKind kind, Date date, const Calendar& calendar) {
    switch (kind) {
    case CalendarPeriodKind::day: {
        const Date start = calendar.startOfDay(date);
        return {start, nextDayStart(start, calendar)};
    }
    case CalendarPeriodKind::week: {
        const Date start = startOfWeek(date, calendar);
        // Seven calendar days, not a fixed number of seconds, so a week in which the clocks change
        // still ends at a day start.
        const auto end = calendar.dateByAdding(CalendarComponent::day, 7, start);
        return {start, end ? calendar.startOfDay(*end) : start.addingSeconds(kWeek)};
    }
    case CalendarPeriodKind::month: {
        const auto fields = calendar.components({CalendarComponent::year, CalendarComponent::month}, date);
        const Date start = calendar.date(fields).value_or(calendar.startOfDay(date));
        // A month whose first midnight was skipped begins at 01:00; the next month still
        // begins at its own midnight.
        if (const auto end = calendar.dateByAdding(CalendarComponent::month, 1, start))
            return {start, calendar.startOfDay(*end)};
        return {start, calendar.startOfDay(addingDays(calendar, start, 31, 31 * kDay))};
    }
    }
    return {date, date};
}

DateInterval CalendarPeriod::visibleInterval(CalendarPeriodKind kind, Date date, const Calendar& calendar) {
    const DateInterval plain = interval(kind, date, calendar);
    if (kind != CalendarPeriodKind::month)
        return plain;
    const Date start = startOfWeek(plain.start, calendar);
    // The end is exclusive, so the month's last day is one day back. Taking the week of the end
    // itself would add a row of foreign days whenever the month closes together with a week.
    const Date lastDay = addingDays(calendar, plain.end, -1, -kDay);
    const Date lastWeekStart = startOfWeek(lastDay, calendar);
    const auto end = calendar.dateByAdding(CalendarComponent::day, 7, lastWeekStart);
    return {start, end ? calendar.startOfDay(*end) : lastWeekStart.addingSeconds(kWeek)};
}

std::vector<std::vector<Date>> CalendarPeriod::monthWeeks(Date date, const Calendar& calendar) {
    const auto allDays = days(visibleInterval(CalendarPeriodKind::month, date, calendar), calendar);
    std::vector<std::vector<Date>> weeks;
    for (std::size_t index = 0; index < allDays.size(); index += 7) {
        // The last row is cut at the list's size, so a count that is no multiple of seven gives a
        // shorter row instead of reading past the end.
        const auto last = std::min(index + 7, allDays.size());
        weeks.emplace_back(allDays.begin() + static_cast<std::ptrdiff_t>(index),
                           allDays.begin() + static_cast<std::ptrdiff_t>(last));
    }
    return weeks;
}

std::vector<Date> CalendarPeriod::days(const DateInterval& interval, const Calendar& calendar) {
    std::vector<Date> result;
    // The walk begins at the day's start, so an empty interval at noon still gives its day, while
    // one at midnight gives none.
    Date day = calendar.startOfDay(interval.start);
    while (day < interval.end) {
        result.push_back(day);
        const Date next = nextDayStart(day, calendar);
        // A next start that does not advance would keep the loop running forever.
        if (!(next > day))
            break;
        day = next;
    }
    return result;
}

Date CalendarPeriod::shifted(Date date, CalendarPeriodKind kind, int value, const Calendar& calendar) {
    const auto unit = kind == CalendarPeriodKind::day    ? CalendarComponent::day
                      : kind == CalendarPeriodKind::week ? CalendarComponent::weekOfYear
                                                         : CalendarComponent::month;
    return calendar.dateByAdding(unit, value, date).value_or(date);
}

bool CalendarPeriod::touches(Date start, Date end, Date dayStart, const Calendar& calendar) {
    const Date dayEnd = nextDayStart(dayStart, calendar);
    // An item without length, or with its end before its start, belongs to the day that holds its
    // start. One with length must overlap the day, so an item that ends exactly at midnight does
    // not touch the day beginning then.
    if (end <= start)
        return start >= dayStart && start < dayEnd;
    return start < dayEnd && end > dayStart;
}

Date CalendarPeriod::nextDayStart(Date dayStart, const Calendar& calendar) {
    const auto next = calendar.dateByAdding(CalendarComponent::day, 1, dayStart);
    // Adding a day keeps the clock time, so after a day that began at 01:00 because its
    // midnight was skipped, the next day's own start must be asked for.
    return next ? calendar.startOfDay(*next) : dayStart.addingSeconds(kDay);
}

// Each end is the following start, so the starts must be ascending and consecutive; a gap would
// count as part of the day before it. The last day has no follower and asks the calendar.
DayTable::DayTable(std::vector<Date> dayStarts, const Calendar& calendar) : starts_(std::move(dayStarts)) {
    ends_.reserve(starts_.size());
    for (std::size_t index = 0; index < starts_.size(); ++index)
        ends_.push_back(index + 1 < starts_.size() ? starts_[index + 1]
                                                   : CalendarPeriod::nextDayStart(starts_[index], calendar));
}

std::size_t DayTable::firstDayEndingAfter(Date date) const {
    // The search wants an end strictly after the date, so a date equal to one day's end gives the
    // next day. A date before the whole table gives 0, so callers must check or clip against the
    // first start themselves.
    const auto found = std::upper_bound(ends_.begin(), ends_.end(), date);
    return static_cast<std::size_t>(found - ends_.begin());
}

} // namespace orvo::core
