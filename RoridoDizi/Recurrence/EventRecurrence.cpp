/*
 * Normalises a repeat rule, fills its gaps from a start date, tests days against it and finds the
 * first day that fits. The constructor puts the plain numbers in range, and resolved() then drops
 * the fields the frequency does not use and takes missing ones from the start. firstOccurrence()
 * resolves the rule before it asks matches() about one day after another, because an unresolved
 * rule with open fields matches too many days. Every day is read through the caller's calendar, so
 * the same calendar has to be used throughout.
 */
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <algorithm>
#include <cmath>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// The longest span searched for a first occurrence: four years of 366 days, enough for
// 29 February to come round.
constexpr int kFirstOccurrenceSearchDays = 1464;

struct DayFields {
    int weekday;
    int day;
    int month;
};

// A component the calendar does not give becomes 0, which is no valid weekday, day or month;
// callers check for it before they store a field in a rule.
DayFields dayFields(Date date, const Calendar& calendar) {
    const auto components = calendar.components(
        {CalendarComponent::weekday, CalendarComponent::day, CalendarComponent::month}, date);
    return {components.weekday.value_or(0), components.day.value_or(0),
            components.month.value_or(0)};
}

bool isWeekday(int value) {
    return value >= 1 && value <= 7;
}

// Whether the same weekday a week later falls in another month: the date is the last such
// weekday of its month. None when the later date cannot be computed.
std::optional<bool> isLastOfItsWeekdayInMonth(Date date, const Calendar& calendar) {
    // For a date on the 24th of a 30-day month, a week later is the 1st of the next month, so it
    // is the last; on the 23rd it is still the 30th, so it is not.
    const auto weekLater = calendar.dateByAdding(CalendarComponent::day, 7, date);
    if (!weekLater)
        return std::nullopt;
    return calendar.component(CalendarComponent::month, *weekLater) !=
           calendar.component(CalendarComponent::month, date);
}

// Days 1 to 7 have ordinal 1, days 8 to 14 ordinal 2, and day 29 gives (29 - 1) / 7 + 1 = 5. One
// day can answer to two ordinals: the 28th of a 28-day month is both the fourth and the last (-1).
// When the week after cannot be computed, the day does not count as last.
bool hasOrdinal(Date day, int dayOfMonth, int ordinal, const Calendar& calendar) {
    if (ordinal == (dayOfMonth - 1) / 7 + 1)
        return true;
    return ordinal == -1 && isLastOfItsWeekdayInMonth(day, calendar).value_or(false);
}

// The weekday pattern wins over the day of the month when both are set. With neither set, every
// day passes, so for a yearly rule only the month still decides.
bool matchesMonthlyPattern(const EventRecurrence& rule, Date day, const DayFields& fields,
                           const Calendar& calendar) {
    if (rule.nthWeekday) {
        // The constructor does not check the weekday inside nthWeekday, so a day whose weekday is
        // unknown (0) is turned down before the comparison.
        if (!isWeekday(fields.weekday))
            return false;
        return fields.weekday == rule.nthWeekday->weekday &&
               hasOrdinal(day, fields.day, rule.nthWeekday->ordinal, calendar);
    }
    if (rule.dayOfMonth)
        return fields.day == *rule.dayOfMonth;
    return true;
}

} // namespace

QString EventRecurrence::rawValue(Frequency frequency) {
    switch (frequency) {
    case Frequency::daily:
        return QStringLiteral("daily");
    case Frequency::weekly:
        return QStringLiteral("weekly");
    case Frequency::monthly:
        return QStringLiteral("monthly");
    case Frequency::yearly:
        return QStringLiteral("yearly");
    }
    return {};
}

// The comparison is exact, including case: "Daily" finds nothing.
std::optional<EventRecurrence::Frequency> EventRecurrence::frequencyFromRaw(const QString& text) {
    for (Frequency frequency : allFrequencies) {
        if (rawValue(frequency) == text)
            return frequency;
    }
    return std::nullopt;
}

std::optional<Date> EventRecurrence::End::untilDate() const {
    return kind_ == Kind::until ? std::optional(date_) : std::nullopt;
}

std::optional<int> EventRecurrence::End::occurrenceCount() const {
    return kind_ == Kind::count ? std::optional(count_) : std::nullopt;
}

// Only the value that belongs to the kind is hashed, so a leftover date or count of another kind
// cannot change the result.
std::size_t EventRecurrence::End::hashValue() const {
    Hasher hasher;
    hasher.combine(kind_);
    if (kind_ == Kind::until)
        hasher.combine(date_.secondsSince1970());
    else if (kind_ == Kind::count)
        hasher.combine(count_);
    return hasher.finalize();
}

// An interval below 2, zero and negatives included, becomes 1. Day and month are clamped rather
// than refused: day 40 becomes 31, month 0 becomes 1. Weekdays outside 1 to 7 are dropped, so {6,
// 2, 9, 2} ends as {2, 6}.
EventRecurrence::EventRecurrence(Frequency frequency_, int interval_, std::vector<int> weekdays_,
                                 std::optional<int> dayOfMonth_,
                                 std::optional<NthWeekday> nthWeekday_, std::optional<int> month_,
                                 End end_)
    : frequency(frequency_), interval(interval_ < 2 ? 1 : interval_),
      weekdays(std::move(weekdays_)),
      dayOfMonth(dayOfMonth_ ? std::optional(std::clamp(*dayOfMonth_, 1, 31)) : std::nullopt),
      nthWeekday(nthWeekday_),
      month(month_ ? std::optional(std::clamp(*month_, 1, 12)) : std::nullopt), end(end_) {
    std::erase_if(weekdays, [](int weekday) { return !isWeekday(weekday); });
    std::sort(weekdays.begin(), weekdays.end());
    // unique() removes only neighbouring duplicates, so the sort has to come first.
    weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
}

const EventRecurrence& EventRecurrence::daily() {
    static const EventRecurrence rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt,
                                      std::nullopt, End::never());
    return rule;
}

const EventRecurrence& EventRecurrence::weekly() {
    static const EventRecurrence rule(Frequency::weekly, 1, {}, std::nullopt, std::nullopt,
                                      std::nullopt, End::never());
    return rule;
}

const EventRecurrence& EventRecurrence::monthly() {
    static const EventRecurrence rule(Frequency::monthly, 1, {}, std::nullopt, std::nullopt,
                                      std::nullopt, End::never());
    return rule;
}

const EventRecurrence& EventRecurrence::yearly() {
    static const EventRecurrence rule(Frequency::yearly, 1, {}, std::nullopt, std::nullopt,
                                      std::nullopt, End::never());
    return rule;
}

const EventRecurrence& EventRecurrence::weekdaysOnly() {
    static const EventRecurrence rule(Frequency::weekly, 1, {2, 3, 4, 5, 6}, std::nullopt,
                                      std::nullopt, std::nullopt, End::never());
    return rule;
}

// Interval and end pass through unchanged. A monthly rule with no pattern that starts on the 15th
// gets day 15; a weekly rule without weekdays gets the start's own. Weekdays already set are kept
// even when the start falls on none of them.
EventRecurrence EventRecurrence::resolved(Date start, const Calendar& calendar) const {
    const DayFields fields = dayFields(start, calendar);
    EventRecurrence result = *this;
    switch (frequency) {
    case Frequency::daily:
        result.weekdays.clear();
        result.dayOfMonth.reset();
        result.nthWeekday.reset();
        result.month.reset();
        break;
    case Frequency::weekly:
        if (result.weekdays.empty() && isWeekday(fields.weekday))
            result.weekdays = {fields.weekday};
        result.dayOfMonth.reset();
        result.nthWeekday.reset();
        result.month.reset();
        break;
    case Frequency::monthly:
    case Frequency::yearly:
        result.weekdays.clear();
        // The weekday pattern displaces the day of the month, so at most one of the two is left
        // after this.
        if (result.nthWeekday)
            result.dayOfMonth.reset();
        else if (!result.dayOfMonth && fields.day >= 1)
            result.dayOfMonth = fields.day;
        if (frequency == Frequency::monthly)
            result.month.reset();
        else if (!result.month && fields.month >= 1)
            result.month = fields.month;
        break;
    }
    return result;
}

// The end is inclusive: an until date anywhere on 30 June normally gives 23:59:59 that day.
std::optional<Date> EventRecurrence::untilInstant(const Calendar& calendar) const {
    const auto until = end.untilDate();
    if (!until)
        return std::nullopt;
    // The end of the day interval rather than the day's start plus one day: on a day whose
    // midnight was skipped the day starts at 01:00, and one day later is 01:00 of the next day.
    const auto day = calendar.dateInterval(CalendarComponent::day, *until);
    if (!day)
        return std::nullopt;
    return calendar.dateByAdding(CalendarComponent::second, -1, day->end);
}

// Looks at the day's pattern alone; interval, end and start play no part. Missing weekdays or a
// missing month allow any, so the rule should be resolved first when the start is meant to fill
// them.
bool EventRecurrence::matches(Date day, const Calendar& calendar) const {
    const DayFields fields = dayFields(day, calendar);
    switch (frequency) {
    case Frequency::daily:
        return true;
    case Frequency::weekly:
        return weekdays.empty() ||
               std::find(weekdays.begin(), weekdays.end(), fields.weekday) != weekdays.end();
    case Frequency::monthly:
        return matchesMonthlyPattern(*this, day, fields, calendar);
    case Frequency::yearly:
        if (month && fields.month != *month)
            return false;
        return matchesMonthlyPattern(*this, day, fields, calendar);
    }
    return false;
}

// The search begins with the date's own day, so a date that already fits keeps its day. From
// weekday 4 at 9:15, a weekly rule on weekday 2 is met at offset 5, again at 9:15.
Date EventRecurrence::firstOccurrence(Date date, const Calendar& calendar) const {
    const EventRecurrence rule = resolved(date, calendar);
    const Date startOfDay = calendar.startOfDay(date);
    const auto time = calendar.components(
        {CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second}, date);
    for (int offset = 0; offset < kFirstOccurrenceSearchDays; ++offset) {
        const auto candidate = calendar.dateByAdding(CalendarComponent::day, offset, startOfDay);
        if (!candidate)
            return date;
        if (!rule.matches(*candidate, calendar))
            continue;
        // Adding the elapsed seconds keeps the very same instant, less any fraction of a second.
        // Setting the clock time could not tell which pass of a repeated hour was meant.
        if (offset == 0)
            return startOfDay.addingSeconds(std::trunc(date.secondsSince(startOfDay)));
        // The same clock time on the later day, so that a change of the clocks in between
        // does not move the occurrence by an hour.
        return calendar
            .dateBySettingTime(time.hour.value_or(0), time.minute.value_or(0),
                               time.second.value_or(0), *candidate)
            .value_or(*candidate);
    }
    // A rule that no day meets, such as day 31 of month 2, runs through the whole search and gives
    // the date back unchanged.
    return date;
}

// Before the 22nd, a week later is at most the 28th and so in the same month, which spares the
// calendar call. A last weekday gets -1 even when it is also the fourth: the 24th of a 30-day
// month gives -1, the 22nd gives 4. A fifth weekday is necessarily the last; the cap at 4 takes
// effect only when the week after could not be computed.
EventRecurrence::NthWeekday EventRecurrence::NthWeekday::of(Date date, const Calendar& calendar) {
    const DayFields fields = dayFields(date, calendar);
    const bool last = fields.day >= 22 && isLastOfItsWeekdayInMonth(date, calendar).value_or(false);
    return {fields.weekday, last ? -1 : std::min((fields.day - 1) / 7 + 1, 4)};
}

// The constructor sorts the weekdays, so rules built from the same days in another order hash
// alike. The list's size goes in first to mark where the weekdays stop and the next fields begin.
std::size_t EventRecurrence::hashValue() const {
    Hasher hasher;
    hasher.combine(rawValue(frequency)).combine(interval);
    hasher.combine(static_cast<std::uint64_t>(weekdays.size()));
    for (int weekday : weekdays)
        hasher.combine(weekday);
    hasher.combine(dayOfMonth).combine(nthWeekday).combine(month).combine(end);
    return hasher.finalize();
}

} // namespace orvo::core
