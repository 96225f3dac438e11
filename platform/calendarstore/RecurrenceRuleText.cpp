/*
 * Turns a structured repetition rule into RRULE text and reads such text back. Writing is done by
 * hand, part by part and in a fixed order; reading leaves the syntax to libical and then copies
 * its fixed-size arrays into vectors. An end by date needs the most care, since the text holds a
 * date or a UTC time where the structure holds an instant, so one helper converts it in each
 * direction.
 */
#include "platform/calendarstore/RecurrenceRuleText.h"

#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/ItemZone.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace orvo::platform::calendarstore {
namespace {

// Used for writing. A frequency without an entry here would give a text with no FREQ part, and
// reading maps frequencies separately in frequencyOf.
constexpr std::array<std::pair<RecurrenceFrequency, const char*>, 7> frequencyNames{{
    {RecurrenceFrequency::secondly, "SECONDLY"},
    {RecurrenceFrequency::minutely, "MINUTELY"},
    {RecurrenceFrequency::hourly, "HOURLY"},
    {RecurrenceFrequency::daily, "DAILY"},
    {RecurrenceFrequency::weekly, "WEEKLY"},
    {RecurrenceFrequency::monthly, "MONTHLY"},
    {RecurrenceFrequency::yearly, "YEARLY"},
}};

// 1 = Sunday … 7 = Saturday, as the rule's days of the week count.
constexpr std::array<const char*, 7> weekdayNames{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

QString joined(const std::vector<int>& values) {
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

// Pads with a zero, so 7 becomes 07; iCalendar dates and times have fixed-width fields.
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// For an all-day series the day depends on the zone: 2024-03-31 21:59:59 UTC, read two hours ahead
// of UTC, is 23:59:59 on the 31st and gives 20240331. A timed series ignores the zone and writes
// 20240331T215959Z.
QString untilText(Date end, bool isAllDay, const TimeZone& zone) {
    if (isAllDay) {
        const LocalDateTime local = wallTimeOfInstant(zone, end, true);
        return QString::number(local.year).rightJustified(4, u'0') + twoDigits(local.month) +
               twoDigits(local.day);
    }
    const LocalDateTime local = wallTimeOfInstant(TimeZone::utc(), end);
    return QString::number(local.year).rightJustified(4, u'0') + twoDigits(local.month) +
           twoDigits(local.day) + u'T' + twoDigits(local.hour) + twoDigits(local.minute) +
           twoDigits(local.second) + u'Z';
}

// ICAL_NO_RECURRENCE is what libical leaves in a rule it could not parse, so the empty result is
// how parse notices bad text.
std::optional<RecurrenceFrequency> frequencyOf(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return RecurrenceFrequency::secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return RecurrenceFrequency::minutely;
    case ICAL_HOURLY_RECURRENCE:
        return RecurrenceFrequency::hourly;
    case ICAL_DAILY_RECURRENCE:
        return RecurrenceFrequency::daily;
    case ICAL_WEEKLY_RECURRENCE:
        return RecurrenceFrequency::weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return RecurrenceFrequency::monthly;
    case ICAL_YEARLY_RECURRENCE:
        return RecurrenceFrequency::yearly;
    case ICAL_NO_RECURRENCE:
        break;
    }
    return std::nullopt;
}

// A list ends at libical's end marker, or at the array's size when it is completely full. An array
// holding 1, 15 and then the marker gives 1 and 15.
template <std::size_t Size> std::vector<int> valuesOf(const short (&array)[Size]) {
    std::vector<int> values;
    for (std::size_t index = 0; index < Size && array[index] != ICAL_RECURRENCE_ARRAY_MAX; ++index)
        values.push_back(array[index]);
    return values;
}

// Taking a date as its last second keeps an occurrence late on that day inside the series, and
// lets untilText get the same date back in the same zone.
Date untilInstant(const icaltimetype& until, const TimeZone& zone) {
    LocalDateTime local = localFromIcal(until);
    if (local.isDate)
        return instantOfWallTime(zone, local.atTime(23, 59, 59));
    return instantOfWallTime(icaltime_is_utc(until) ? TimeZone::utc() : zone, local);
}

} // namespace

QString RecurrenceRuleText::format(const RecurrenceRule& rule, bool isAllDay,
                                   const TimeZone& zone) {
    QStringList parts;
    for (const auto& [frequency, name] : frequencyNames)
        if (frequency == rule.frequency)
            parts.append(QLatin1String("FREQ=") + QLatin1String(name));
    // An end date takes precedence over a count, because a rule may not carry both. A count below
    // 1 is written as 1.
    if (rule.recurrenceEnd) {
        if (rule.recurrenceEnd->endDate)
            parts.append(QLatin1String("UNTIL=") +
                         untilText(*rule.recurrenceEnd->endDate, isAllDay, zone));
        else
            parts.append(QLatin1String("COUNT=") +
                         QString::number(std::max(rule.recurrenceEnd->occurrenceCount, 1)));
    }
    // An interval of 1 is the iCalendar default and is left out; so is anything lower, which parse
    // then reads back as 1.
    if (rule.interval > 1)
        parts.append(QLatin1String("INTERVAL=") + QString::number(rule.interval));
    // Day 6 with week -1 becomes -1FR, and week 0 leaves the bare FR. Days outside 1 to 7 are
    // skipped, which also keeps the index into weekdayNames in range.
    QStringList days;
    for (const RecurrenceDayOfWeek& day : rule.daysOfTheWeek)
        if (day.dayOfTheWeek >= 1 && day.dayOfTheWeek <= 7)
            days.append(
                (day.weekNumber != 0 ? QString::number(day.weekNumber) : QString()) +
                QLatin1String(weekdayNames[static_cast<std::size_t>(day.dayOfTheWeek - 1)]));
    if (!days.isEmpty())
        parts.append(QLatin1String("BYDAY=") + days.join(u','));
    const std::pair<const char*, const std::vector<int>*> lists[] = {
        {"BYMONTHDAY=", &rule.daysOfTheMonth}, {"BYYEARDAY=", &rule.daysOfTheYear},
        {"BYWEEKNO=", &rule.weeksOfTheYear},   {"BYMONTH=", &rule.monthsOfTheYear},
        {"BYSETPOS=", &rule.setPositions},
    };
    for (const auto& [name, values] : lists)
        if (!values->empty())
            parts.append(QLatin1String(name) + joined(*values));
    return parts.join(u';');
}

std::optional<RecurrenceRule> RecurrenceRuleText::parse(const QString& text, const TimeZone& zone) {
    configureLibical();
    // Kept in a variable so that the pointer given to the parser stays valid during the call.
    const QByteArray bytes = toIcal(text);
    icalrecurrencetype parsed = icalrecurrencetype_from_string(bytes.constData());
    // libical keeps its last error in shared state; clearing it stops a later check from taking
    // this parse's error for its own.
    icalerror_clear_errno();
    // The parser hands over the calendar scale it copied; a rule in another calendar is not
    // one we can hold.
    if (parsed.rscale != nullptr) {
        std::free(parsed.rscale);
        return std::nullopt;
    }
    const auto frequency = frequencyOf(parsed.freq);
    if (!frequency)
        return std::nullopt;
    RecurrenceRule rule;
    rule.frequency = *frequency;
    rule.interval = std::max<int>(parsed.interval, 1);
    // libical packs weekday and week into one number. Its weekdays also start at Sunday = 1, so
    // -1FR comes out as day 6, week -1, with no remapping.
    for (int encoded : valuesOf(parsed.by_day))
        rule.daysOfTheWeek.push_back(
            {static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(encoded))),
             icalrecurrencetype_day_position(static_cast<short>(encoded))});
    rule.daysOfTheMonth = valuesOf(parsed.by_month_day);
    rule.daysOfTheYear = valuesOf(parsed.by_year_day);
    rule.weeksOfTheYear = valuesOf(parsed.by_week_no);
    // Decoded rather than copied, because libical can mark a leap month within the same number.
    for (int encoded : valuesOf(parsed.by_month))
        rule.monthsOfTheYear.push_back(icalrecurrencetype_month_month(static_cast<short>(encoded)));
    rule.setPositions = valuesOf(parsed.by_set_pos);
    // With neither UNTIL nor COUNT the end stays empty, which means a series without end.
    if (!icaltime_is_null_time(parsed.until))
        rule.recurrenceEnd = RecurrenceEnd::byDate(untilInstant(parsed.until, zone));
    else if (parsed.count > 0)
        rule.recurrenceEnd = RecurrenceEnd::byCount(parsed.count);
    return rule;
}

} // namespace orvo::platform::calendarstore
