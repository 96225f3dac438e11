/*
 * Answers calendar questions (fields of a date, dates from fields, sums, differences, unit bounds,
 * searches) by driving an ICU calendar set up like the value asked. These ICU calendars are cached
 * per thread and shared by the methods, so a method sets an instant or clears the fields before it
 * reads any. ICU works in whole milliseconds: split takes the finer part off, and the methods that
 * need it add it back. Months count from 1 here and from 0 in ICU, so they are shifted on the way
 * in and out.
 */
#include "platform/foundation/Calendar.h"

#include "platform/foundation/IcuLocale.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace orvo::platform {
namespace {

// The options set here are the resting state of every cached calendar. Lenient means that fields
// out of range roll over. A clock time inside a daylight-saving gap moves to the end of the gap
// (02:30 becomes 03:00 when 02:00 to 03:00 is skipped), and a time that occurs twice means its
// first occurrence.
std::unique_ptr<icu::Calendar> makeIcuCalendar(const icu::TimeZone& zone, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.clone(), locale, status));
    if (U_FAILURE(status) || !calendar) {
        // ICU calls return at once when handed a failed status, so it is cleared before the root
        // locale is tried.
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(zone.clone(), icu::Locale::getRoot(), status));
    }
    calendar->setLenient(true);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

// ICU calendars are costly to make and not safe to share between threads, so each thread
// keeps one per distinct calendar value it has used.
icu::Calendar& cachedIcuCalendar(const Calendar& calendar) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Calendar>> cache;
    // Loops ask with one calendar thousands of times; making the key costs more than the
    // question, so the last calendar is answered by comparing values.
    thread_local std::optional<Calendar> lastCalendar;
    // Points into the cache above, so it must be replaced whenever the cache is emptied.
    thread_local icu::Calendar* lastIcuCalendar = nullptr;
    if (lastIcuCalendar && lastCalendar == calendar)
        return *lastIcuCalendar;
    const auto& zone = calendar.timeZone().icu();
    icu::UnicodeString zoneId;
    zone.getID(zoneId);
    std::string key;
    zoneId.toUTF8String(key);
    // The key holds all that shapes the ICU calendar below, week rules included. A new property
    // that changes the ICU calendar has to be added here, or two different values would share one
    // calendar.
    key += '|' + std::to_string(zone.getRawOffset()) + '|' + icuCalendarType(calendar.identifier()) +
           '|' + calendar.locale().icuName().toStdString() + '|' +
           std::to_string(calendar.firstWeekday()) + '|' +
           std::to_string(calendar.minimumDaysInFirstWeek());
    lastCalendar = calendar;
    if (auto found = cache.find(key); found != cache.end()) {
        lastIcuCalendar = found->second.get();
        return *lastIcuCalendar;
    }
    // Emptying the cache destroys the calendars that earlier calls returned. A caller must
    // therefore not hold its reference across a call made for a different calendar value. The
    // remembered pointer is renewed at the end of this function.
    if (cache.size() >= 32)
        cache.clear();
    auto icuCalendar = makeIcuCalendar(zone, icuLocale(calendar.locale(), calendar.identifier()));
    icuCalendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(calendar.firstWeekday()));
    icuCalendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(calendar.minimumDaysInFirstWeek()));
    lastIcuCalendar = cache.emplace(key, std::move(icuCalendar)).first->second.get();
    return *lastIcuCalendar;
}

// Restores the shared calendar's wall-time options when a call changed them.
class WallTimeOptions {
public:
    // ICU settles a clock time only when the instant is asked for, not when the fields are set.
    // The object must therefore stay alive until after instantOf.
    WallTimeOptions(icu::Calendar& calendar, UCalendarWallTimeOption skipped,
                    UCalendarWallTimeOption repeated)
        : calendar_(calendar) {
        calendar_.setSkippedWallTimeOption(skipped);
        calendar_.setRepeatedWallTimeOption(repeated);
    }
    ~WallTimeOptions() {
        // These must be the same values that makeIcuCalendar sets, as later users of the shared
        // calendar count on them.
        calendar_.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        calendar_.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    }
    WallTimeOptions(const WallTimeOptions&) = delete;
    WallTimeOptions& operator=(const WallTimeOptions&) = delete;

private:
    icu::Calendar& calendar_;
};

// Take 02:30 on a day that skips 02:00 to 03:00. NEXT_VALID gives 03:00, LAST gives 03:30 and
// FIRST gives 01:30. Strict shares NEXT_VALID because the moved result is then seen to differ from
// the time asked for, and its callers reject it.
UCalendarWallTimeOption skippedOption(MatchingPolicy policy) {
    switch (policy) {
    case MatchingPolicy::nextTime:
    case MatchingPolicy::strict: return UCAL_WALLTIME_NEXT_VALID;
    // Read with the offset in force before the change: 00:30 in a midnight gap is 01:30.
    case MatchingPolicy::nextTimePreservingSmallerComponents: return UCAL_WALLTIME_LAST;
    case MatchingPolicy::previousTimePreservingSmallerComponents: return UCAL_WALLTIME_FIRST;
    }
    return UCAL_WALLTIME_NEXT_VALID;
}

UCalendarWallTimeOption repeatedOption(RepeatedTimePolicy policy) {
    return policy == RepeatedTimePolicy::first ? UCAL_WALLTIME_FIRST : UCAL_WALLTIME_LAST;
}

// Nanoseconds map to ICU's millisecond field, so a caller has to rescale the value or treat it
// apart. The time zone has no field, and kLargestFirst leaves it out, which lets loops over that
// list use the result unchecked.
std::optional<UCalendarDateFields> icuField(CalendarComponent component) {
    switch (component) {
    case CalendarComponent::era: return UCAL_ERA;
    case CalendarComponent::year: return UCAL_YEAR;
    case CalendarComponent::month: return UCAL_MONTH;
    case CalendarComponent::day: return UCAL_DATE;
    case CalendarComponent::hour: return UCAL_HOUR_OF_DAY;
    case CalendarComponent::minute: return UCAL_MINUTE;
    case CalendarComponent::second: return UCAL_SECOND;
    case CalendarComponent::nanosecond: return UCAL_MILLISECOND;
    case CalendarComponent::weekday: return UCAL_DAY_OF_WEEK;
    case CalendarComponent::weekdayOrdinal: return UCAL_DAY_OF_WEEK_IN_MONTH;
    case CalendarComponent::weekOfMonth: return UCAL_WEEK_OF_MONTH;
    case CalendarComponent::weekOfYear: return UCAL_WEEK_OF_YEAR;
    case CalendarComponent::yearForWeekOfYear: return UCAL_YEAR_WOY;
    case CalendarComponent::dayOfYear: return UCAL_DAY_OF_YEAR;
    case CalendarComponent::isLeapMonth: return UCAL_IS_LEAP_MONTH;
    case CalendarComponent::timeZone: return std::nullopt;
    }
    return std::nullopt;
}

// The order matters where fields are added or measured one after another. From 30 January in a
// common year, one month and one day give 28 February and then 1 March; with the day first they
// would give 31 January and then 28 February.
constexpr CalendarComponent kLargestFirst[] = {
    CalendarComponent::era,        CalendarComponent::year,
    CalendarComponent::yearForWeekOfYear, CalendarComponent::month,
    CalendarComponent::isLeapMonth, CalendarComponent::weekOfYear,
    CalendarComponent::weekOfMonth, CalendarComponent::weekdayOrdinal,
    CalendarComponent::weekday,    CalendarComponent::dayOfYear,
    CalendarComponent::day,        CalendarComponent::hour,
    CalendarComponent::minute,     CalendarComponent::second,
    CalendarComponent::nanosecond,
};

// The fields that stay the same for a whole day, which is why nextDate can test them once per day,
// at noon.
constexpr CalendarComponent kDayLevel[] = {
    CalendarComponent::era,         CalendarComponent::year,
    CalendarComponent::yearForWeekOfYear, CalendarComponent::month,
    CalendarComponent::isLeapMonth, CalendarComponent::weekOfYear,
    CalendarComponent::weekOfMonth, CalendarComponent::weekdayOrdinal,
    CalendarComponent::weekday,     CalendarComponent::dayOfYear,
    CalendarComponent::day,
};

// ICU keeps whole milliseconds through field arithmetic; the rest is carried beside it.
struct SplitInstant {
    UDate wholeMilliseconds;
    double fraction;  // seconds below one millisecond
};

SplitInstant split(Date date) {
    const double milliseconds = std::floor(date.millisecondsSince1970());
    return {milliseconds, date.secondsSince1970() - milliseconds / 1000.0};
}

// Makes ICU resolve the fields set so far. The result has whole milliseconds only; a caller that
// wants the finer part adds it afterwards.
std::optional<Date> instantOf(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date::fromMillisecondsSince1970(time);
}

void setInstant(icu::Calendar& calendar, UDate milliseconds) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(milliseconds, status);
}

// Converts to this class's units: ICU's January, 0, becomes 1, and 234 ms become 234,000,000 ns. A
// component without a field, or an ICU error, reads as 0.
int readField(icu::Calendar& calendar, CalendarComponent component) {
    UErrorCode status = U_ZERO_ERROR;
    const auto field = icuField(component);
    if (!field)
        return 0;
    const int value = calendar.get(*field, status);
    if (U_FAILURE(status))
        return 0;
    if (component == CalendarComponent::month)
        return value + 1;
    if (component == CalendarComponent::nanosecond)
        return value * 1'000'000;
    return value;
}

// Compares only the fields that are given, so a request without day fields matches every day.
bool dayMatches(icu::Calendar& calendar, const DateComponents& matching) {
    for (auto component : kDayLevel) {
        const auto wanted = matching.value(component);
        if (wanted && readField(calendar, component) != *wanted)
            return false;
    }
    return true;
}

// All four are set, or the milliseconds of the earlier instant would remain. ICU only notes them
// here and works out the instant at the next read.
void setTimeOfDay(icu::Calendar& calendar, int hour, int minute, int second, int millisecond) {
    calendar.set(UCAL_HOUR_OF_DAY, hour);
    calendar.set(UCAL_MINUTE, minute);
    calendar.set(UCAL_SECOND, second);
    calendar.set(UCAL_MILLISECOND, millisecond);
}

// The local clock time of an instant, in seconds, for truncating to hours and minutes
// without going through wall-time resolution (which would fold a repeated hour onto its
// first occurrence).
double truncatedLocal(const TimeZone& zone, Date date, double unitSeconds) {
    // The offset is the one in force at the instant itself, and the same one is taken off again,
    // which keeps the result in the same occurrence of a repeated hour. At UTC+5:30 (19,800 s),
    // second 1000 is local 20,800; cut to the hour that is 18,000, and the result is -1800, which
    // is 05:00 local time.
    const double offset = zone.secondsFromGMT(date);
    const double local = date.secondsSince1970() + offset;
    return std::floor(local / unitSeconds) * unitSeconds - offset;
}

struct WeekRules {
    int firstWeekday;
    int minimumDays;
};

// Weekdays count from 1 for Sunday, so the ISO rules mean weeks that start on Monday and a first
// week with at least four days. Other calendars take the rules of the locale, remembered per
// thread by its name; UTC serves only because ICU wants a zone, which has no bearing on week
// rules.
WeekRules weekRules(Calendar::Identifier identifier, const Locale& locale) {
    if (identifier == Calendar::Identifier::iso8601)
        return {2, 4};
    thread_local std::unordered_map<std::string, WeekRules> cache;
    const std::string name = locale.icuName().toStdString();
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    auto calendar = makeIcuCalendar(*std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("UTC")),
                                    icu::Locale::createFromName(name.c_str()));
    const WeekRules rules{static_cast<int>(calendar->getFirstDayOfWeek()),
                          static_cast<int>(calendar->getMinimalDaysInFirstWeek())};
    cache.emplace(name, rules);
    return rules;
}

} // namespace

// Gregorian whatever calendar the locale itself prefers.
Calendar Calendar::current() {
    return Calendar(Identifier::gregorian, Locale::current(), TimeZone::current());
}

Calendar::Calendar(Identifier identifier, Locale locale, TimeZone timeZone)
    : identifier_(identifier), locale_(std::move(locale)), timeZone_(std::move(timeZone)) {
    // This is the only place where the locale decides the week rules; from here on they are plain
    // fields that the with… methods copy.
    const WeekRules rules = weekRules(identifier_, locale_);
    firstWeekday_ = rules.firstWeekday;
    minimumDaysInFirstWeek_ = rules.minimumDays;
}

Calendar Calendar::withTimeZone(TimeZone timeZone) const {
    Calendar copy = *this;
    copy.timeZone_ = std::move(timeZone);
    return copy;
}

// The copy keeps the first weekday and the minimum days of the original. To get the new locale's
// week rules, construct a calendar instead.
Calendar Calendar::withLocale(Locale locale) const {
    Calendar copy = *this;
    copy.locale_ = std::move(locale);
    return copy;
}

Calendar Calendar::withFirstWeekday(int weekday) const {
    Calendar copy = *this;
    // A value outside 1 to 7 is ignored and the copy keeps the present weekday.
    if (weekday >= 1 && weekday <= 7)
        copy.firstWeekday_ = weekday;
    return copy;
}

Calendar Calendar::withMinimumDaysInFirstWeek(int days) const {
    Calendar copy = *this;
    if (days >= 1 && days <= 7)
        copy.minimumDaysInFirstWeek_ = days;
    return copy;
}

int Calendar::component(CalendarComponent which, Date date) const {
    auto& calendar = cachedIcuCalendar(*this);
    const SplitInstant instant = split(date);
    setInstant(calendar, instant.wholeMilliseconds);
    // ICU's field gives the milliseconds and the fraction the rest: for 1234.567 ms that is
    // 234,000,000 + 567,000 = 234,567,000 ns.
    if (which == CalendarComponent::nanosecond)
        return readField(calendar, which) + static_cast<int>(std::lround(instant.fraction * 1e9));
    return readField(calendar, which);
}

DateComponents Calendar::components(CalendarComponents which, Date date) const {
    auto& calendar = cachedIcuCalendar(*this);
    const SplitInstant instant = split(date);
    setInstant(calendar, instant.wholeMilliseconds);
    DateComponents result;
    for (auto component : kLargestFirst) {
        if (which.contains(component))
            result.setValue(component, readField(calendar, component));
    }
    // The loop has already stored the whole milliseconds, so the value is present and only the
    // finer part is added.
    if (which.contains(CalendarComponent::nanosecond))
        result.nanosecond = *result.nanosecond + static_cast<int>(std::lround(instant.fraction * 1e9));
    if (which.contains(CalendarComponent::timeZone))
        result.timeZone = timeZone_;
    return result;
}

DateComponents Calendar::components(CalendarComponents which, Date date, const TimeZone& zone) const {
    return withTimeZone(zone).components(which, date);
}

std::optional<Date> Calendar::date(const DateComponents& components, RepeatedTimePolicy repeated) const {
    // Fields that name another zone are read in that zone. The zone is removed from the copy, so
    // the second call goes straight on to the calculation.
    if (components.timeZone && !(*components.timeZone == timeZone_)) {
        DateComponents rest = components;
        rest.timeZone.reset();
        return withTimeZone(*components.timeZone).date(rest, repeated);
    }
    auto& calendar = cachedIcuCalendar(*this);
    // Has to live until instantOf below, where a repeated clock time is resolved.
    WallTimeOptions options(calendar, UCAL_WALLTIME_NEXT_VALID, repeatedOption(repeated));
    // Drops whatever the last user of the shared calendar left. Fields not given then take ICU's
    // defaults, so a lone hour falls on 1 January 1970. Values out of range roll over: 30 February
    // of a common year becomes 2 March.
    calendar.clear();
    // Set from largest to smallest, so that ICU resolves competing fields (day of month
    // against weekday and ordinal) in favour of the more specific ones given.
    for (auto component : kLargestFirst) {
        const auto value = components.value(component);
        if (!value || component == CalendarComponent::nanosecond)
            continue;
        calendar.set(*icuField(component), component == CalendarComponent::month ? *value - 1 : *value);
    }
    double fraction = 0;
    if (components.nanosecond) {
        // 1,500,250 ns become 1 ms for ICU and 0.00050025 s, which are added to the finished date.
        calendar.set(UCAL_MILLISECOND, *components.nanosecond / 1'000'000);
        fraction = (*components.nanosecond % 1'000'000) / 1e9;
    }
    auto result = instantOf(calendar);
    if (!result)
        return std::nullopt;
    return result->addingSeconds(fraction);
}

std::optional<Date> Calendar::dateByAdding(const DateComponents& amount, Date date) const {
    auto& calendar = cachedIcuCalendar(*this);
    const SplitInstant instant = split(date);
    setInstant(calendar, instant.wholeMilliseconds);
    UErrorCode status = U_ZERO_ERROR;
    // Collects what ICU cannot hold, the date's own fraction and any nanoseconds to add, and is
    // applied once at the end.
    double extraSeconds = instant.fraction;
    for (auto component : kLargestFirst) {
        const auto value = amount.value(component);
        if (!value || *value == 0)
            continue;
        // Fields that name a position are read as lengths here: weekday and dayOfYear add days,
        // weekdayOrdinal and weekOfMonth add weeks, and isLeapMonth adds nothing. ICU moves days
        // and larger units by the clock but hours as elapsed time, so one day across a
        // daylight-saving change is not the same as 24 hours.
        switch (component) {
        case CalendarComponent::nanosecond:
            extraSeconds += *value / 1e9;
            break;
        case CalendarComponent::weekday:
        case CalendarComponent::dayOfYear:
            calendar.add(UCAL_DATE, *value, status);
            break;
        case CalendarComponent::weekdayOrdinal:
        case CalendarComponent::weekOfMonth:
            calendar.add(UCAL_WEEK_OF_YEAR, *value, status);
            break;
        case CalendarComponent::isLeapMonth:
            break;
        default:
            calendar.add(*icuField(component), *value, status);
        }
    }
    // A failed status makes the remaining add calls do nothing, so one test after the loop is
    // enough.
    if (U_FAILURE(status))
        return std::nullopt;
    auto result = instantOf(calendar);
    return result ? std::optional(result->addingSeconds(extraSeconds)) : std::nullopt;
}

std::optional<Date> Calendar::dateByAdding(CalendarComponent component, int value, Date date) const {
    DateComponents amount;
    amount.setValue(component, value);
    return dateByAdding(amount, date);
}

std::optional<Date> Calendar::dateBySettingTime(int hour, int minute, int second, Date date,
                                                MatchingPolicy policy,
                                                RepeatedTimePolicy repeated) const {
    // The ICU calendar is lenient and would turn 24:00 into midnight of the next day, so such
    // values are refused first.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    auto& calendar = cachedIcuCalendar(*this);
    WallTimeOptions options(calendar, skippedOption(policy), repeatedOption(repeated));
    setInstant(calendar, split(date).wholeMilliseconds);
    // Milliseconds become 0 and the split-off fraction is not added back, so the result lies on a
    // whole second.
    setTimeOfDay(calendar, hour, minute, second, 0);
    auto result = instantOf(calendar);
    // Reads the result back. If 02:30 was skipped, NEXT_VALID has given 03:00, the hour is 3
    // instead of 2, and there is no result.
    if (result && policy == MatchingPolicy::strict) {
        setInstant(calendar, result->millisecondsSince1970());
        if (readField(calendar, CalendarComponent::hour) != hour ||
            readField(calendar, CalendarComponent::minute) != minute)
            return std::nullopt;
    }
    return result;
}

Date Calendar::startOfDay(Date date) const {
    // If ICU cannot work out the midnight, the date comes back unchanged, so callers get no sign
    // of the failure.
    return dateBySettingTime(0, 0, 0, date).value_or(date);
}

// Units up to the hour are cut off arithmetically, which keeps a repeated hour in its own
// occurrence; from the day up, fields are set and ICU finds the instant. Units that name a kind of
// day share the start of the day, and an era is cut to the start of its year.
std::optional<Date> Calendar::startOf(CalendarComponent unit, Date date) const {
    switch (unit) {
    case CalendarComponent::nanosecond:
        return date;
    case CalendarComponent::second:
        return Date::fromSecondsSince1970(std::floor(date.secondsSince1970()));
    case CalendarComponent::minute:
        return Date::fromSecondsSince1970(truncatedLocal(timeZone_, date, 60));
    case CalendarComponent::hour:
        return Date::fromSecondsSince1970(truncatedLocal(timeZone_, date, 3600));
    case CalendarComponent::day:
    case CalendarComponent::weekday:
    case CalendarComponent::weekdayOrdinal:
    case CalendarComponent::dayOfYear:
        return startOfDay(date);
    case CalendarComponent::weekOfMonth:
    case CalendarComponent::weekOfYear: {
        const int weekday = component(CalendarComponent::weekday, date);
        // Adding 7 keeps the remainder from going negative. With weeks from Monday (2), a Sunday
        // (1) gives (1 - 2 + 7) % 7 = 6 days back and a Monday gives 0.
        const int daysBack = (weekday - firstWeekday_ + 7) % 7;
        const auto weekStartDay = dateByAdding(CalendarComponent::day, -daysBack, date);
        return weekStartDay ? std::optional(startOfDay(*weekStartDay)) : std::nullopt;
    }
    case CalendarComponent::month:
    case CalendarComponent::isLeapMonth: {
        auto& calendar = cachedIcuCalendar(*this);
        setInstant(calendar, split(date).wholeMilliseconds);
        // Fields set after the instant outweigh those ICU derived from it: day 1 joins the month
        // and year of the date.
        calendar.set(UCAL_DATE, 1);
        setTimeOfDay(calendar, 0, 0, 0, 0);
        return instantOf(calendar);
    }
    case CalendarComponent::year:
    case CalendarComponent::era: {
        auto& calendar = cachedIcuCalendar(*this);
        setInstant(calendar, split(date).wholeMilliseconds);
        // Day 1 of the year, set last, outweighs the month and day that came with the instant.
        calendar.set(UCAL_DAY_OF_YEAR, 1);
        setTimeOfDay(calendar, 0, 0, 0, 0);
        return instantOf(calendar);
    }
    case CalendarComponent::yearForWeekOfYear: {
        auto& calendar = cachedIcuCalendar(*this);
        setInstant(calendar, split(date).wholeMilliseconds);
        // Week and weekday are set together and join the date's week-numbering year. The result
        // may lie in the previous calendar year: by ISO rules, week 1 of 2025 starts on 30
        // December 2024.
        calendar.set(UCAL_WEEK_OF_YEAR, 1);
        calendar.set(UCAL_DAY_OF_WEEK, firstWeekday_);
        setTimeOfDay(calendar, 0, 0, 0, 0);
        return instantOf(calendar);
    }
    case CalendarComponent::timeZone:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DateInterval> Calendar::dateInterval(CalendarComponent unit, Date date) const {
    const auto start = startOf(unit, date);
    if (!start || unit == CalendarComponent::timeZone)
        return std::nullopt;
    // dateByAdding would move weekdayOrdinal by a whole week and isLeapMonth not at all, so units
    // that share a start are given the step that leads to the next one.
    CalendarComponent step = unit;
    if (unit == CalendarComponent::weekday || unit == CalendarComponent::dayOfYear ||
        unit == CalendarComponent::weekdayOrdinal)
        step = CalendarComponent::day;
    if (unit == CalendarComponent::weekOfMonth)
        step = CalendarComponent::weekOfYear;
    if (unit == CalendarComponent::isLeapMonth)
        step = CalendarComponent::month;
    if (unit == CalendarComponent::nanosecond)
        return DateInterval{*start, start->addingSeconds(1e-9)};
    // A step from the start lands inside the next unit; its start is this unit's end.
    const auto next = dateByAdding(step, 1, *start);
    // Taking the start again puts the end on a true boundary, so a day with a daylight-saving
    // change lasts 23 or 25 hours, not a fixed 24.
    const auto end = next ? startOf(unit, *next) : std::nullopt;
    if (!end)
        return std::nullopt;
    return DateInterval{*start, *end};
}

// Measures the way from one date to the other, largest unit first; the values are negative when
// `to` is the earlier one. From 15 January 10:00 to 20 March 12:00, asked for months, days and
// hours, the answer is 2, 5 and 2.
DateComponents Calendar::dateComponents(CalendarComponents which, Date from, Date to) const {
    auto& calendar = cachedIcuCalendar(*this);
    const SplitInstant fromInstant = split(from);
    const SplitInstant toInstant = split(to);
    setInstant(calendar, fromInstant.wholeMilliseconds);
    DateComponents result;
    for (auto component : kLargestFirst) {
        if (!which.contains(component) || component == CalendarComponent::nanosecond)
            continue;
        std::optional<UCalendarDateFields> field;
        switch (component) {
        case CalendarComponent::era: field = UCAL_ERA; break;
        case CalendarComponent::year: field = UCAL_YEAR; break;
        case CalendarComponent::yearForWeekOfYear: field = UCAL_YEAR_WOY; break;
        case CalendarComponent::month: field = UCAL_MONTH; break;
        case CalendarComponent::weekOfYear:
        case CalendarComponent::weekOfMonth: field = UCAL_WEEK_OF_YEAR; break;
        case CalendarComponent::day:
        case CalendarComponent::dayOfYear:
        case CalendarComponent::weekday: field = UCAL_DATE; break;
        case CalendarComponent::hour: field = UCAL_HOUR_OF_DAY; break;
        case CalendarComponent::minute: field = UCAL_MINUTE; break;
        case CalendarComponent::second: field = UCAL_SECOND; break;
        default: break;
        }
        if (!field)
            continue;
        UErrorCode status = U_ZERO_ERROR;
        // fieldDifference also moves the calendar forward by the whole units it counted, so each
        // smaller unit measures only what is left. Of several units with the same field, the first
        // in the list takes everything: with weekday and day both asked for, day is 0.
        const int difference = calendar.fieldDifference(toInstant.wholeMilliseconds, *field, status);
        result.setValue(component, U_SUCCESS(status) ? difference : 0);
    }
    if (which.contains(CalendarComponent::nanosecond)) {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar now stands where the larger units ended. For 1.5 s with seconds asked for
        // too, 1 s is already counted and 500,000,000 ns remain.
        const double reached = calendar.getTime(status);
        const double seconds = (toInstant.wholeMilliseconds - reached) / 1000.0 +
                               (toInstant.fraction - fromInstant.fraction);
        result.nanosecond = static_cast<int>(std::lround(seconds * 1e9));
    }
    return result;
}

ComparisonResult Calendar::compare(Date a, Date b, CalendarComponent granularity) const {
    auto order = [](auto x, auto y) {
        return x < y ? ComparisonResult::ascending
                     : (y < x ? ComparisonResult::descending : ComparisonResult::same);
    };
    // startOf cuts an era only to the start of its year, which would tell apart two years of one
    // era, so eras are compared by their number.
    if (granularity == CalendarComponent::era)
        return order(component(CalendarComponent::era, a), component(CalendarComponent::era, b));
    const auto startA = startOf(granularity, a);
    const auto startB = startOf(granularity, b);
    // A granularity without a start, such as the time zone, falls back to comparing the exact
    // instants.
    if (!startA || !startB)
        return order(a, b);
    return order(*startA, *startB);
}

bool Calendar::isDateInToday(Date date) const {
    return isDateInSameDay(date, Date::now());
}

bool Calendar::isDateInWeekend(Date date) const {
    auto& calendar = cachedIcuCalendar(*this);
    UErrorCode status = U_ZERO_ERROR;
    // The instant goes in as an argument, so the shared calendar need not be set first. Which days
    // count comes from ICU's data for the locale, and an ICU error counts as no weekend.
    const bool weekend = calendar.isWeekend(split(date).wholeMilliseconds, status);
    return U_SUCCESS(status) && weekend;
}

// Walks day by day from the day of `start`, tests the day fields once per day and then tries the
// clock times that fit, in search order. The first one strictly beyond `start` wins, so `start`
// itself is not returned even if it matches.
std::optional<Date> Calendar::nextDate(Date start, const DateComponents& matching,
                                       MatchingPolicy policy, RepeatedTimePolicy repeated,
                                       SearchDirection direction) const {
    const bool forward = direction == SearchDirection::forward;
    const bool hasSecond = matching.second.has_value();
    const bool hasMinute = matching.minute.has_value();
    const bool hasHour = matching.hour.has_value();
    const bool hasDayField = std::any_of(std::begin(kDayLevel), std::end(kDayLevel),
                                         [&](auto c) { return matching.value(c).has_value(); });
    // Nanoseconds alone are not enough to search for; they only refine a match on other fields.
    if (!hasDayField && !hasHour && !hasMinute && !hasSecond)
        return std::nullopt;

    // An absent time field varies when a smaller one is given, and is zero otherwise.
    auto values = [](std::optional<int> fixed, bool varies, int count) {
        std::vector<int> result;
        if (fixed)
            result.push_back(*fixed);
        else if (varies)
            for (int value = 0; value < count; ++value)
                result.push_back(value);
        else
            result.push_back(0);
        return result;
    };
    // With only minute 30 given, the hours run from 0 to 23 and the second is 0. With only hour 9
    // it is 09:00:00, and with only day fields it is midnight.
    const auto hours = values(matching.hour, hasMinute || hasSecond, 24);
    const auto minutes = values(matching.minute, hasSecond, 60);
    const auto seconds = values(matching.second, false, 60);
    const int millisecond = matching.nanosecond.value_or(0) / 1'000'000;

    // Works on clones, because startOfDay below uses the shared calendar. The probe carries the
    // caller's policies and is moved by every attempt, while `day` stays on its noon.
    std::unique_ptr<icu::Calendar> day(cachedIcuCalendar(*this).clone());
    std::unique_ptr<icu::Calendar> probe(day->clone());
    probe->setSkippedWallTimeOption(skippedOption(policy));
    probe->setRepeatedWallTimeOption(repeatedOption(repeated));
    // Walk whole days at noon, where no daylight-saving change ever falls.
    setInstant(*day, split(startOfDay(start)).wholeMilliseconds);
    setTimeOfDay(*day, 12, 0, 0, 0);

    // Thirty years cover every combination that recurs at all, the 29th of February on a
    // given weekday included.
    constexpr int kDaysSearched = 366 * 30;
    for (int step = 0; step < kDaysSearched; ++step) {
        // Once the walk has passed the wanted year no later step can match, so a year in the past
        // ends a forward search at once instead of after all the days.
        if (matching.year) {
            const int year = readField(*day, CalendarComponent::year);
            if (forward ? year > *matching.year : year < *matching.year)
                return std::nullopt;
        }
        if (dayMatches(*day, matching)) {
            UErrorCode status = U_ZERO_ERROR;
            const UDate noon = day->getTime(status);
            auto tryTime = [&](int hour, int minute, int second) -> std::optional<Date> {
                setInstant(*probe, noon);
                setTimeOfDay(*probe, hour, minute, second, millisecond);
                auto candidate = instantOf(*probe);
                if (!candidate)
                    return std::nullopt;
                if (policy == MatchingPolicy::strict) {
                    // The same test as in dateBySettingTime: a skipped time has been moved, so its
                    // hour or minute no longer agrees.
                    setInstant(*probe, candidate->millisecondsSince1970());
                    if (readField(*probe, CalendarComponent::hour) != hour ||
                        readField(*probe, CalendarComponent::minute) != minute)
                        return std::nullopt;
                }
                // Needed chiefly on the first day, where some of the matching times may lie on the
                // wrong side of `start`.
                if (forward ? *candidate > start : *candidate < start)
                    return candidate;
                return std::nullopt;
            };
            const auto count = hours.size() * minutes.size() * seconds.size();
            for (std::size_t index = 0; index < count; ++index) {
                // One index runs through all combinations with the seconds changing fastest,
                // backwards when searching backwards. With 24 hours, 60 minutes and one second
                // value, index 605 is minute 605 % 60 = 5 of hour 605 / 60 = 10.
                const std::size_t ordered = forward ? index : count - 1 - index;
                const int second = seconds[ordered % seconds.size()];
                const int minute = minutes[ordered / seconds.size() % minutes.size()];
                const int hour = hours[ordered / seconds.size() / minutes.size()];
                if (auto found = tryTime(hour, minute, second))
                    return found;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        day->add(UCAL_DATE, forward ? 1 : -1, status);
        if (U_FAILURE(status))
            return std::nullopt;
    }
    return std::nullopt;
}

// The values a smaller unit can take within a larger one, as a first value and one past the last.
// Pairs not listed give none.
std::optional<std::pair<int, int>> Calendar::range(CalendarComponent smaller, CalendarComponent larger,
                                                   Date date) const {
    using C = CalendarComponent;
    auto& calendar = cachedIcuCalendar(*this);
    setInstant(calendar, split(date).wholeMilliseconds);
    UErrorCode status = U_ZERO_ERROR;
    // Asks ICU for the bounds at this very date: the days of February 2024 give {1, 30}. The shift
    // turns ICU's months 0 to 11 into {1, 13}.
    auto actual = [&](UCalendarDateFields field, int shift) -> std::optional<std::pair<int, int>> {
        const int low = calendar.getActualMinimum(field, status);
        const int high = calendar.getActualMaximum(field, status);
        if (U_FAILURE(status))
            return std::nullopt;
        return std::pair{low + shift, high + shift + 1};
    };
    if (smaller == C::day && larger == C::month)
        return actual(UCAL_DATE, 0);
    if ((smaller == C::day || smaller == C::dayOfYear) && larger == C::year)
        return actual(UCAL_DAY_OF_YEAR, 0);
    if (smaller == C::month && larger == C::year)
        return actual(UCAL_MONTH, 1);
    if (smaller == C::weekOfMonth && larger == C::month)
        return actual(UCAL_WEEK_OF_MONTH, 0);
    if (smaller == C::weekOfYear && (larger == C::year || larger == C::yearForWeekOfYear))
        return actual(UCAL_WEEK_OF_YEAR, 0);
    if ((smaller == C::weekday || smaller == C::day) && (larger == C::weekOfYear || larger == C::weekOfMonth))
        return std::pair{1, 8};
    // These are clock values and so the same for every day, also for one that skips or repeats an
    // hour.
    if (smaller == C::hour && larger == C::day)
        return std::pair{0, 24};
    if ((smaller == C::minute && larger == C::hour) || (smaller == C::second && larger == C::minute))
        return std::pair{0, 60};
    return std::nullopt;
}

// The place of the smaller unit within the larger one, counted from 1. Where the component already
// counts from 1 it is returned as it is; hours and minutes start at 0 and get 1 added.
std::optional<int> Calendar::ordinality(CalendarComponent smaller, CalendarComponent larger,
                                        Date date) const {
    using C = CalendarComponent;
    const bool weekUnit = larger == C::weekOfYear || larger == C::weekOfMonth;
    // Counted from the calendar's own first weekday: with weeks from Monday (2), a Wednesday (4)
    // gives (4 - 2 + 7) % 7 + 1 = 3.
    if ((smaller == C::day || smaller == C::weekday) && weekUnit)
        return (component(C::weekday, date) - firstWeekday_ + 7) % 7 + 1;
    if (smaller == C::day && larger == C::month)
        return component(C::day, date);
    if ((smaller == C::day || smaller == C::dayOfYear) && larger == C::year)
        return component(C::dayOfYear, date);
    if ((smaller == C::weekOfMonth || smaller == C::weekOfYear) && larger == C::month)
        return component(C::weekOfMonth, date);
    if (smaller == C::weekOfYear && (larger == C::year || larger == C::yearForWeekOfYear))
        return component(C::weekOfYear, date);
    if (smaller == C::weekdayOrdinal && larger == C::month)
        return component(C::weekdayOrdinal, date);
    if (smaller == C::month && larger == C::year)
        return component(C::month, date);
    if (smaller == C::hour && larger == C::day)
        return component(C::hour, date) + 1;
    if (smaller == C::minute && larger == C::hour)
        return component(C::minute, date) + 1;
    return std::nullopt;
}

std::vector<int> Calendar::weekdaysInDisplayOrder() const {
    std::vector<int> weekdays;
    // Shifts to a count from 0 for the wrap-around and back again: starting from 2 the list is 2,
    // 3, 4, 5, 6, 7, 1.
    for (int offset = 0; offset < 7; ++offset)
        weekdays.push_back((firstWeekday_ - 1 + offset) % 7 + 1);
    return weekdays;
}

} // namespace orvo::platform
