/*
 * Turns the dates, weekdays and amounts read from a title into calendar dates. The calendar does
 * the arithmetic on whole days and units instead of fixed seconds, so a day of 23 or 25 hours
 * still counts as one day. The makeDate overloads take `now` from the caller and give the start of
 * a day, to which settingTime can then add a clock time.
 */
#include "Tivani/EventEditor/TitleDates.h"

#include <limits>

namespace orvo::app {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

std::optional<Date> settingTime(int hour, int minute, Date day, const Calendar& calendar) {
    return calendar.dateBySettingTime(hour, minute, 0, day,
                                      platform::MatchingPolicy::nextTimePreservingSmallerComponents,
                                      platform::RepeatedTimePolicy::first);
}

std::optional<Date> makeDate(const core::EventTitleNumericDate& date, Date now,
                             const Calendar& calendar) {
    platform::DateComponents fields;
    fields.year = date.year.value_or(calendar.component(CalendarComponent::year, now));
    fields.month = date.month;
    fields.day = date.day;
    const std::optional<Date> formed = calendar.date(fields);
    if (!formed)
        return std::nullopt;
    // Reading the fields back catches a calendar that rolls over: 31 April formed as 1 May comes
    // back with month 5 instead of 4 and is refused.
    const platform::DateComponents back = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, *formed);
    if (back.year != fields.year || back.month != fields.month || back.day != fields.day)
        return std::nullopt;
    return calendar.startOfDay(*formed);
}

std::optional<Date> makeDate(const core::EventTitleWeekday& weekday, Date now,
                             const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    const int todayWeekday = calendar.component(CalendarComponent::weekday, today);
    // The second +7 and % 7 keep the result in 0 to 6: wanted 2 on a weekday 6 gives -4, then 3
    // days ahead, or 10 for the following one.
    int days = ((weekday.weekday - todayWeekday) % 7 + 7) % 7;
    if (weekday.occurrence == core::EventTitleWeekdayOccurrence::following)
        days += 7;
    return calendar.dateByAdding(CalendarComponent::day, days, today);
}

std::optional<Date> adding(CalendarComponent unit, std::int64_t amount, Date date,
                           const Calendar& calendar) {
    // Checked before the cast, which would otherwise turn a huge amount into an unrelated small
    // one.
    if (amount > std::numeric_limits<int>::max() || amount < std::numeric_limits<int>::min())
        return std::nullopt;
    return calendar.dateByAdding(unit, static_cast<int>(amount), date);
}

int hourOf(Date date, const Calendar& calendar) {
    return calendar.component(CalendarComponent::hour, date);
}

int minuteOf(Date date, const Calendar& calendar) {
    return calendar.component(CalendarComponent::minute, date);
}

} // namespace orvo::app
