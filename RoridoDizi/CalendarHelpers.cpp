/*
 * Answers day and range questions by comparing dates at a calendar unit instead of by the second,
 * so two times within the same unit count as equal. The four comparisons differ only in which
 * result they accept, and isDateIn combines two of them. Nothing is kept between calls except the
 * two shared zones.
 */
#include "RoridoDizi/CalendarHelpers.h"

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::ComparisonResult;
using platform::Date;

bool isDay(const Calendar& calendar, Date day, Date start, Date end, bool midnightFix) {
    if (end < start)
        return false;
    // Monday 22:00 to Tuesday 00:00 is treated as ending Monday 23:59:59, so Tuesday does not
    // match. An empty span at midnight is left alone, since its end would otherwise fall before
    // its start and match no day.
    const Date effectiveEnd = midnightFix && end != start ? end.addingSeconds(-1) : end;
    return calendar.compare(day, start, CalendarComponent::day) != ComparisonResult::ascending &&
           calendar.compare(day, effectiveEnd, CalendarComponent::day) != ComparisonResult::descending;
}

bool isDateLessThan(const Calendar& calendar, Date date, Date other, CalendarComponent granularity) {
    return calendar.compare(date, other, granularity) == ComparisonResult::ascending;
}

bool isDateLessThanOrEqualTo(const Calendar& calendar, Date date, Date other,
                             CalendarComponent granularity) {
    return calendar.compare(date, other, granularity) != ComparisonResult::descending;
}

bool isDateGreaterThan(const Calendar& calendar, Date date, Date other, CalendarComponent granularity) {
    return calendar.compare(date, other, granularity) == ComparisonResult::descending;
}

bool isDateGreaterThanOrEqualTo(const Calendar& calendar, Date date, Date other,
                                CalendarComponent granularity) {
    return calendar.compare(date, other, granularity) != ComparisonResult::ascending;
}

bool isDateIn(const Calendar& calendar, Date date, const platform::DateInterval& range,
              CalendarComponent granularity) {
    // With day granularity, a range ending on the 4th at 15:00 leaves out the whole of the 4th.
    return isDateGreaterThanOrEqualTo(calendar, date, range.start, granularity) &&
           isDateLessThan(calendar, date, range.end, granularity);
}

Date endOfDay(const Calendar& calendar, Date date) {
    const Date dayStart = calendar.startOfDay(date);
    if (auto lastSecond = calendar.nextDate(dayStart.addingSeconds(-1), {.hour = 23, .minute = 59, .second = 59});
        lastSecond && calendar.isDateInSameDay(*lastSecond, dayStart))
        return *lastSecond;
    // Reached when the search finds nothing or lands on another day. If the calendar has no
    // interval for the day either, the date comes back unchanged.
    const auto day = calendar.dateInterval(CalendarComponent::day, date);
    return day ? day->end.addingSeconds(-1) : date;
}

const platform::TimeZone& utcTimeZone() {
    static const platform::TimeZone zone = platform::TimeZone::utc();
    return zone;
}

const platform::TimeZone& shanghaiTimeZone() {
    // Initialised on first use, once even with several threads, so the returned reference stays
    // valid. 28'800 is 8 × 3600 seconds.
    static const platform::TimeZone zone =
        platform::TimeZone::fromIdentifier(QStringLiteral("Asia/Shanghai"))
            .value_or(platform::TimeZone::fromSecondsFromGMT(28'800));
    return zone;
}

} // namespace orvo::core
