/*
 * Turns one typed line into a concrete event proposal with a title, a start, an end and an
 * optional repeat rule. The repeat phrase is read first and masked out, so the title and meeting
 * readers work on what remains. Their results meet in resolve, which picks the day, then the
 * start, then the end. A repeat rule is applied last, because it shifts an event whose start and
 * length are already settled. Amounts that lead outside the supported dates give no date, and
 * callers then fall back to a nearby known instant.
 */
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"

#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/RecurrencePhraseParser.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextTrimming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::MatchingPolicy;
using platform::RepeatedTimePolicy;

namespace {

// Every supported instant lies within this span; an amount that moves a date further than
// it cannot land on a supported date.
const double kSupportedSpanSeconds = Date::distantFuture().secondsSince(Date::distantPast());

// Nominal lengths, used only to judge how large an amount is in adding. The default stands for a
// day, the only other unit passed there, so a longer unit would need a case of its own.
double secondsPer(CalendarComponent unit) {
    switch (unit) {
    case CalendarComponent::minute:
        return 60;
    case CalendarComponent::hour:
        return 3600;
    default:
        return 86400;
    }
}

bool isSupported(Date date) {
    return date >= Date::distantPast() && date <= Date::distantFuture();
}

// The date moved by a typed amount of a unit: none when the amount or the result lies
// beyond the supported years.
std::optional<Date> adding(const Calendar& calendar, CalendarComponent unit, std::int64_t amount,
                           Date date) {
    // Worked out in double, because the product could overflow 64-bit integers. It must come
    // before the narrowing to int: a trillion days is turned away here instead of being clamped to
    // a wrong but plausible amount.
    if (std::fabs(static_cast<double>(amount)) * secondsPer(unit) > kSupportedSpanSeconds)
        return std::nullopt;
    const auto value = static_cast<int>(std::clamp<std::int64_t>(
        amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const auto moved = calendar.dateByAdding(unit, value, date);
    // An amount shorter than the whole span can still cross either end when the date lies near it,
    // so the result is checked as well.
    if (!moved || !isSupported(*moved))
        return std::nullopt;
    return moved;
}

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    // On overflow the sign of the true product decides the limit. A huge number of weeks thus
    // stays a huge number of days, which adding can reject, and never wraps round to a small or
    // negative one.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    return product;
}

// Days in a length given in days or weeks; none for minutes and hours.
std::optional<std::int64_t> daysIn(const EventTitleDuration& duration) {
    switch (duration.unit) {
    case EventTitleDurationUnit::day:
        return duration.value;
    case EventTitleDurationUnit::week:
        return saturatingMultiply(duration.value, 7);
    case EventTitleDurationUnit::minute:
    case EventTitleDurationUnit::hour:
        return std::nullopt;
    }
    return std::nullopt;
}

// A clock time on a day: a skipped time moves on by the gap, a repeated one takes its first
// occurrence.
std::optional<Date> atTime(const Calendar& calendar, Date day, int hour, int minute) {
    return calendar.dateBySettingTime(hour, minute, 0, day,
                                      MatchingPolicy::nextTimePreservingSmallerComponents,
                                      RepeatedTimePolicy::first);
}

// Tests whether a value is present, not what it is: a day offset of 0 still names a day.
bool namesDay(const EventTitleParseResult& title) {
    return title.dayOffset || title.numericDate || title.weekday;
}

// A relative start counts from now and ignores the day; next comes a clock time on the day, and
// last the next full hour.
Date timedStart(const EventTitleParseResult& title, Date day, Date now, const Calendar& calendar) {
    if (const auto& relative = title.relativeStart) {
        const auto unit = relative->unit == EventTitleDurationUnit::minute
                              ? CalendarComponent::minute
                              : CalendarComponent::hour;
        return adding(calendar, unit, relative->value, now).value_or(now);
    }
    if (const auto& time = title.time)
        return atTime(calendar, day, time->hour, time->minute).value_or(day);
    const Date hour = QuickEntryResolver::nextFullHour(now, calendar);
    // With no day named the full hour is used as it is, so 23:40 gives midnight of the following
    // day.
    if (!namesDay(title))
        return hour;
    // Only the hour number is carried to the named day: at 14:20, a line naming tomorrow starts at
    // 15:00 tomorrow.
    return atTime(calendar, day, calendar.component(CalendarComponent::hour, hour), 0)
        .value_or(day);
}

void resolveAllDay(QuickEntryResolution& resolution, const EventTitleParseResult& title, Date day,
                   const Calendar& calendar) {
    resolution.start = day;
    resolution.end = day;
    const auto days = title.duration ? daysIn(*title.duration) : std::nullopt;
    // The first day may start later than midnight (a change of clocks at midnight), so the
    // last day's start is taken afresh rather than carried over from the first day's.
    if (days && *days >= 2) {
        // The end is the start of the last day, hence one day less: three days from the 10th end
        // on the 12th, and two weeks on the 23rd. Lengths in minutes or hours, or below two days,
        // leave a single day.
        resolution.end = calendar.startOfDay(
            adding(calendar, CalendarComponent::day, *days - 1, day).value_or(day));
    }
}

void resolveTimed(QuickEntryResolution& resolution, const EventTitleParseResult& title, Date day,
                  Date now, const Calendar& calendar, double defaultDurationSeconds) {
    const Date start = timedStart(title, day, now, calendar);
    resolution.start = start;
    if (const auto& endTime = title.endTime) {
        // Placed on the day of the start itself, not on the resolved day, since a relative start
        // may already have crossed midnight.
        Date end = atTime(calendar, calendar.startOfDay(start), endTime->hour, endTime->minute)
                       .value_or(start);
        // An end at or before the start belongs to the next day: 22:00 to 02:00 ends four hours
        // later, and equal times last a full day.
        if (!(end > start))
            end = adding(calendar, CalendarComponent::day, 1, end).value_or(end);
        resolution.end = end;
    } else if (const auto& duration = title.duration) {
        std::optional<Date> end;
        switch (duration->unit) {
        case EventTitleDurationUnit::minute:
            end = adding(calendar, CalendarComponent::minute, duration->value, start);
            break;
        case EventTitleDurationUnit::hour:
            end = adding(calendar, CalendarComponent::hour, duration->value, start);
            break;
        case EventTitleDurationUnit::day:
        case EventTitleDurationUnit::week:
            // Only days and weeks reach this case, and daysIn has a value for both, so the
            // dereference holds.
            end = adding(calendar, CalendarComponent::day, *daysIn(*duration), start);
            break;
        }
        // A length that cannot be added leaves an event that ends as it starts.
        resolution.end = end.value_or(start);
    } else {
        resolution.end = start.addingSeconds(defaultDurationSeconds);
        resolution.usesDefaultDuration = true;
    }
}

// The start moved onto today, at its own clock time for a timed event, when it lies on an
// earlier day: a series typed today never starts in the past.
Date fromToday(Date start, bool isAllDay, Date now, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    if (start >= today)
        return start;
    if (isAllDay)
        return today;
    const int hour = calendar.component(CalendarComponent::hour, start);
    const int minute = calendar.component(CalendarComponent::minute, start);
    return atTime(calendar, today, hour, minute).value_or(today);
}

// Puts the event on the rule's first occurrence from its resolved start (or from today when
// that start has passed), keeping its length.
void anchor(QuickEntryResolution& resolution, const EventRecurrence& rule, Date now,
            const Calendar& calendar) {
    resolution.recurrence = rule;
    resolution.hasWhen = true;
    // Must be read before the start and end are overwritten below.
    const double length = resolution.end.secondsSince(resolution.start);
    Date first = rule.firstOccurrence(resolution.start, calendar);
    if (resolution.isAllDay) {
        // An all-day length is counted in calendar days, not seconds, so a clock change inside
        // either stretch cannot push the end off the start of a day.
        const auto days =
            calendar
                .dateComponents({CalendarComponent::day}, calendar.startOfDay(resolution.start),
                                calendar.startOfDay(resolution.end))
                .day.value_or(0);
        // Compared with the start of today, so an all-day occurrence today still counts as
        // current.
        if (first < calendar.startOfDay(now))
            first = rule.firstOccurrence(fromToday(first, true, now, calendar), calendar);
        resolution.start = first;
        resolution.end = adding(calendar, CalendarComponent::day, days, first).value_or(first);
        return;
    }
    if (first < now) {
        first = rule.firstOccurrence(fromToday(first, false, now, calendar), calendar);
        // Today's occurrence may already be over, so the search resumes a day later. For a daily
        // rule at 09:00 typed at 15:00, today's 09:00 is still past, and the event lands on
        // tomorrow at 09:00.
        if (first < now) {
            if (const auto nextDay = adding(calendar, CalendarComponent::day, 1, first))
                first = rule.firstOccurrence(*nextDay, calendar);
        }
    }
    resolution.start = first;
    resolution.end = first.addingSeconds(length);
}

// The common end of both parse methods. Tokens were found in the masked text but are shown on the
// line as typed, so masking has to keep every position.
QuickEntryParse assemble(const QString& line, const std::optional<RecurrencePhrase>& phrase,
                         const QString& text, const EventTitleParseResult& title, Date now,
                         const Calendar& calendar, double defaultDurationSeconds) {
    QuickEntryParse result;
    result.phrase = line;
    result.tokens = title.tokens;
    result.meeting = MeetingInstructionParser::parse(text, title.cleanedTitle);
    result.resolution =
        QuickEntryResolver::resolve(title, result.meeting, now, calendar, defaultDurationSeconds);
    if (phrase) {
        anchor(result.resolution, phrase->recurrence, now, calendar);
        result.recurrenceRanges = phrase->ranges;
    }
    return result;
}

} // namespace

// The arguments are taken by value so that they live in the coroutine's own frame and stay valid
// while it is suspended. The steps must match those of parseSynchronously.
QCoro::Task<QuickEntryParse> QuickEntryResolver::parse(QString line, Date now, Calendar calendar,
                                                       EventTitleParserLanguage language,
                                                       double defaultDurationSeconds) {
    const auto phrase = RecurrencePhraseParser::parse(line, now, calendar, language);
    const QString text = phrase ? RecurrencePhraseParser::masking(phrase->ranges, line) : line;
    // The task is made in a statement of its own: g++ 12 destroys the by-value arguments
    // of a coroutine called inside a co_await expression twice.
    QCoro::Task<EventTitleParseResult> reading =
        EventTitleParser::parse(text, calendar, now, language);
    const EventTitleParseResult title = co_await std::move(reading);
    co_return assemble(line, phrase, text, title, now, calendar, defaultDurationSeconds);
}

QuickEntryParse QuickEntryResolver::parseSynchronously(const QString& line, Date now,
                                                       const Calendar& calendar,
                                                       EventTitleParserLanguage language,
                                                       double defaultDurationSeconds) {
    const auto phrase = RecurrencePhraseParser::parse(line, now, calendar, language);
    const QString text = phrase ? RecurrencePhraseParser::masking(phrase->ranges, line) : line;
    const EventTitleParseResult title =
        EventTitleParser::parseSynchronously(text, calendar, now, language);
    return assemble(line, phrase, text, title, now, calendar, defaultDurationSeconds);
}

QuickEntryResolution QuickEntryResolver::resolve(const EventTitleParseResult& title,
                                                 const MeetingInstructions& meeting, Date now,
                                                 const Calendar& calendar,
                                                 double defaultDurationSeconds) {
    QuickEntryResolution resolution;
    // An end time or a length alone does not count; a repeat phrase is added later by anchor.
    resolution.hasWhen = namesDay(title) || title.time || title.relativeStart || title.isAllDay;
    // When the meeting reader leaves nothing but blanks, the title it was given is kept.
    const bool meetingTitleIsBlank =
        platform::trimming(meeting.cleanedTitle, platform::CharacterSet::whitespaces()).isEmpty();
    resolution.title = meetingTitleIsBlank ? title.cleanedTitle : meeting.cleanedTitle;

    // No named day, or one that targetDay rejects, means today.
    const Date day = targetDay(title, now, calendar).value_or(calendar.startOfDay(now));
    resolution.isAllDay = title.isAllDay;
    if (title.isAllDay)
        resolveAllDay(resolution, title, day, calendar);
    else
        resolveTimed(resolution, title, day, now, calendar, defaultDurationSeconds);

    resolution.location = meeting.location;
    resolution.emails = meeting.emails;
    resolution.names = meeting.names;
    resolution.isTeams = meeting.isTeams;
    resolution.calendarQuery = title.calendarQuery;
    return resolution;
}

// A day offset wins over a numeric date, and that over a weekday.
std::optional<Date> QuickEntryResolver::targetDay(const EventTitleParseResult& title, Date now,
                                                  const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    if (title.dayOffset)
        return adding(calendar, CalendarComponent::day, *title.dayOffset, today);
    if (const auto& date = title.numericDate) {
        platform::DateComponents components;
        // Without a typed year the date takes the year of now, whether or not it has passed.
        components.year = date->year.value_or(calendar.component(CalendarComponent::year, now));
        components.month = date->month;
        components.day = date->day;
        const auto day = calendar.date(components);
        if (!day)
            return std::nullopt;
        // The calendar may carry an impossible date over, 31 April becoming 1 May, so the parts
        // are read back and any difference rejects the date.
        const auto back = calendar.components(
            {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, *day);
        if (back.year != components.year || back.month != date->month || back.day != date->day)
            return std::nullopt;
        return calendar.startOfDay(*day);
    }
    if (const auto& weekday = title.weekday) {
        const int current = calendar.component(CalendarComponent::weekday, today);
        // The second remainder keeps the result within 0 to 6 although % can be negative. From
        // Friday (6) to Monday (2): -4, plus 7, gives 3 days. Today's own weekday gives 0, and a
        // following occurrence adds a week, making 10 and 7.
        int ahead = ((weekday->weekday - current) % 7 + 7) % 7;
        if (weekday->occurrence == EventTitleWeekdayOccurrence::following)
            ahead += 7;
        return adding(calendar, CalendarComponent::day, ahead, today);
    }
    return std::nullopt;
}

// The result lies after the given instant even on the hour: 14:20 and 14:00 both give 15:00.
Date QuickEntryResolver::nextFullHour(Date after, const Calendar& calendar) {
    const Date hour = calendar.startOf(CalendarComponent::hour, after).value_or(after);
    return calendar.dateByAdding(CalendarComponent::hour, 1, hour).value_or(after);
}

} // namespace orvo::core
