/*
 * Answers day questions about a start and end in one fixed zone. Most day facts build on fixedEnd,
 * which pulls an end at midnight back into the day before, and each is stored at its first read.
 * The questions about today and the past ask the provider's clock again on each call.
 */
#include "RoridoDizi/Events/DateRange.h"

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::ComparisonResult;
using platform::Date;
using platform::DateComponents;

namespace {

bool matchesClockTime(Date date, const DateComponents& time, const Calendar& calendar) {
    const auto fields =
        calendar.components({CalendarComponent::hour, CalendarComponent::minute}, date);
    return fields.hour == time.hour && fields.minute == time.minute;
}

// Tests whether a value is stored, not what it is, so a stored false is not computed again.
template <typename T, typename Compute> T cached(std::optional<T>& cache, Compute compute) {
    if (!cache)
        cache = compute();
    return *cache;
}

} // namespace

const DateComponents DateRange::midnightStart = [] {
    DateComponents time;
    time.hour = 0;
    time.minute = 0;
    return time;
}();

const DateComponents DateRange::midnightEnd = [] {
    DateComponents time;
    time.hour = 23;
    time.minute = 59;
    return time;
}();

// dateProvider_ is declared before timeZone_ and so is initialised first; the fallback must read
// the member, as the parameter has been moved from.
DateRange::DateRange(Date start, Date end, std::optional<platform::TimeZone> timeZone,
                     std::shared_ptr<const DateProviding> dateProvider)
    : start_(start), end_(end), dateProvider_(std::move(dateProvider)),
      timeZone_(timeZone ? *timeZone : dateProvider_->calendar().timeZone()) {}

Calendar DateRange::calendar() const {
    return dateProvider_->calendar().withTimeZone(timeZone_);
}

Date DateRange::fixedEnd() const {
    return cached(fixedEnd_, [this] {
        // An empty range at midnight keeps its end, which would otherwise fall before its start.
        // An end at 00:00 on the 2nd becomes 23:59:59 on the 1st.
        if (end_ == start_ || !endsMidnight())
            return end_;
        return calendar().dateByAdding(CalendarComponent::second, -1, end_).value_or(end_);
    });
}

bool DateRange::isSingleDay() const {
    return cached(isSingleDay_, [this] { return calendar().isDateInSameDay(start_, fixedEnd()); });
}

bool DateRange::isSameMonth() const {
    return cached(isSameMonth_, [this] {
        return calendar().isDate(start_, fixedEnd(), CalendarComponent::month);
    });
}

bool DateRange::startsMidnight() const {
    return cached(startsMidnight_,
                  [this] { return matchesClockTime(start_, midnightStart, calendar()); });
}

bool DateRange::endsMidnight() const {
    return cached(endsMidnight_, [this] {
        const Calendar zoned = calendar();
        return matchesClockTime(end_, midnightStart, zoned) ||
               matchesClockTime(end_, midnightEnd, zoned);
    });
}

bool DateRange::startsToday() const {
    return calendar().isDateInSameDay(start_, dateProvider_->now());
}

bool DateRange::endsToday() const {
    return calendar().isDateInSameDay(fixedEnd(), dateProvider_->now());
}

// Uses the true end, not fixedEnd: a range ending at 00:00 is not past at 23:59:59, nor during the
// second of its end.
bool DateRange::isPast() const {
    return calendar().compare(end_, dateProvider_->now(), CalendarComponent::second) ==
           ComparisonResult::ascending;
}

} // namespace orvo::core
