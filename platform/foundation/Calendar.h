#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::platform {

enum class ComparisonResult { ascending = -1, same = 0, descending = 1 };

// What to do when asked for a wall time that a daylight-saving change skipped.
enum class MatchingPolicy {
    nextTime,                        // the first valid time after the gap
    nextTimePreservingSmallerComponents,  // the same clock time one gap later
    previousTimePreservingSmallerComponents,
    strict,                          // no result
};

// Which of the two instants to take when a wall time occurs twice.
enum class RepeatedTimePolicy { first, last };

enum class SearchDirection { forward, backward };

// A calendar: identifier, locale, time zone, first weekday and minimum days in the first
// week, over ICU. A value; the ICU calendars it computes with are cached per thread.
//
// Skipped wall times move to the next valid time and repeated ones take the first, unless
// a call says otherwise.
class Calendar {
public:
    enum class Identifier { gregorian, iso8601, chinese, buddhist, japanese, hebrew, islamic };

    // The user's calendar: Gregorian, current locale and zone, the locale's week rules.
    static Calendar current();
    explicit Calendar(Identifier identifier = Identifier::gregorian,
                      Locale locale = Locale::current(),
                      TimeZone timeZone = TimeZone::current());

    Identifier identifier() const { return identifier_; }
    const Locale& locale() const { return locale_; }
    const TimeZone& timeZone() const { return timeZone_; }
    // 1 = Sunday … 7 = Saturday.
    int firstWeekday() const { return firstWeekday_; }
    int minimumDaysInFirstWeek() const { return minimumDaysInFirstWeek_; }

    Calendar withTimeZone(TimeZone timeZone) const;
    Calendar withLocale(Locale locale) const;
    Calendar withFirstWeekday(int weekday) const;
    Calendar withMinimumDaysInFirstWeek(int days) const;

    // Fields of an instant in this calendar's zone (or the components' own zone request).
    int component(CalendarComponent component, Date date) const;
    DateComponents components(CalendarComponents which, Date date) const;
    DateComponents components(CalendarComponents which, Date date, const TimeZone& zone) const;

    // The instant of the given fields; absent fields take their lowest value. Fields out of
    // range carry over (month 13 is January next year). None when the fields do not name a
    // date in this calendar.
    std::optional<Date> date(const DateComponents& components,
                             RepeatedTimePolicy repeated = RepeatedTimePolicy::first) const;

    // Adds each present field, largest first, without wrapping: adding one month to
    // 31 January gives the last day of February.
    std::optional<Date> dateByAdding(const DateComponents& amount, Date date) const;
    std::optional<Date> dateByAdding(CalendarComponent component, int value, Date date) const;

    // The same day at the given clock time; a skipped time follows the policy.
    std::optional<Date> dateBySettingTime(int hour, int minute, int second, Date date,
                                          MatchingPolicy policy = MatchingPolicy::nextTime,
                                          RepeatedTimePolicy repeated = RepeatedTimePolicy::first) const;

    Date startOfDay(Date date) const;
    // The unit (day, week, month, year, hour, minute) that contains the date.
    std::optional<DateInterval> dateInterval(CalendarComponent unit, Date date) const;
    // The first instant of the unit containing the date.
    std::optional<Date> startOf(CalendarComponent unit, Date date) const;

    // Difference from one date to another, in the given fields, largest first.
    DateComponents dateComponents(CalendarComponents which, Date from, Date to) const;

    // Compares the two dates after truncating both to the granularity.
    ComparisonResult compare(Date a, Date b, CalendarComponent granularity) const;
    bool isDate(Date a, Date b, CalendarComponent granularity) const {
        return compare(a, b, granularity) == ComparisonResult::same;
    }
    bool isDateInSameDay(Date a, Date b) const { return isDate(a, b, CalendarComponent::day); }
    bool isDateInToday(Date date) const;
    bool isDateInWeekend(Date date) const;

    // The next instant after (or before) `start` whose fields equal every present field of
    // `matching`; a skipped wall time follows the policy.
    std::optional<Date> nextDate(Date start, const DateComponents& matching,
                                 MatchingPolicy policy = MatchingPolicy::nextTime,
                                 RepeatedTimePolicy repeated = RepeatedTimePolicy::first,
                                 SearchDirection direction = SearchDirection::forward) const;

    // The range of values a smaller unit takes within the larger unit that contains the
    // date, as [first, last + 1): days of a month give {1, 29} for a leap February.
    std::optional<std::pair<int, int>> range(CalendarComponent smaller, CalendarComponent larger,
                                             Date date) const;
    // The position of the smaller unit within the larger one: the day of the year, say.
    std::optional<int> ordinality(CalendarComponent smaller, CalendarComponent larger,
                                  Date date) const;

    // Weekday order starting at the first weekday: {2,3,4,5,6,7,1} when weeks begin on Monday.
    std::vector<int> weekdaysInDisplayOrder() const;

    friend bool operator==(const Calendar&, const Calendar&) = default;

private:
    Identifier identifier_;
    Locale locale_;
    TimeZone timeZone_;
    int firstWeekday_ = 1;
    int minimumDaysInFirstWeek_ = 1;
};

} // namespace orvo::platform
