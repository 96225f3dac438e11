/*
 * Does date arithmetic with the calendar the provider returns at the moment of the call. Each
 * function asks that calendar for fields, an interval or a sum; where an interval or a sum comes
 * back empty, a warning is logged and a date is returned all the same. adding and withCurrentTime
 * share one helper, which takes the calendar as an argument so that a caller can use a single one
 * throughout.
 */
#include "Tivani/Dates/DateExtensions.h"

#include <QLoggingCategory>
#include <QStringList>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(datesLog, "com.mavelin.orvo.agenda.dates")

using platform::CalendarComponent;
using platform::Date;
using platform::DateComponents;

// Serves both as the set of fields that components() asks for and as the order in which describe()
// lists them, so a field left out here is missing from both.
constexpr CalendarComponent kEveryField[] = {
    CalendarComponent::era,
    CalendarComponent::year,
    CalendarComponent::month,
    CalendarComponent::day,
    CalendarComponent::hour,
    CalendarComponent::minute,
    CalendarComponent::second,
    CalendarComponent::nanosecond,
    CalendarComponent::weekday,
    CalendarComponent::weekdayOrdinal,
    CalendarComponent::weekOfMonth,
    CalendarComponent::weekOfYear,
    CalendarComponent::yearForWeekOfYear,
    CalendarComponent::dayOfYear,
    CalendarComponent::isLeapMonth,
    CalendarComponent::timeZone,
};

const char* nameOf(CalendarComponent component) {
    switch (component) {
    case CalendarComponent::era:
        return "era";
    case CalendarComponent::year:
        return "year";
    case CalendarComponent::month:
        return "month";
    case CalendarComponent::day:
        return "day";
    case CalendarComponent::hour:
        return "hour";
    case CalendarComponent::minute:
        return "minute";
    case CalendarComponent::second:
        return "second";
    case CalendarComponent::nanosecond:
        return "nanosecond";
    case CalendarComponent::weekday:
        return "weekday";
    case CalendarComponent::weekdayOrdinal:
        return "weekdayOrdinal";
    case CalendarComponent::weekOfMonth:
        return "weekOfMonth";
    case CalendarComponent::weekOfYear:
        return "weekOfYear";
    case CalendarComponent::yearForWeekOfYear:
        return "yearForWeekOfYear";
    case CalendarComponent::dayOfYear:
        return "dayOfYear";
    case CalendarComponent::isLeapMonth:
        return "isLeapMonth";
    case CalendarComponent::timeZone:
        return "timeZone";
    }
    // Reached by a value with no case above. A component added to the table needs a case too, or
    // the log shows it under this name.
    return "unknown";
}

// "hour: 14 minute: 35", the fields that are present.
QString describe(const DateComponents& components) {
    QStringList fields;
    for (const CalendarComponent component : kEveryField) {
        if (const auto value = components.value(component))
            fields.append(
                QStringLiteral("%1: %2").arg(QLatin1String(nameOf(component))).arg(*value));
    }
    return fields.join(u' ');
}

Date addingOrLogging(Date date, const DateComponents& amount, const platform::Calendar& calendar) {
    if (const auto result = calendar.dateByAdding(amount, date))
        return *result;
    qCWarning(datesLog).noquote() << "🔥 Could not calculate date by adding" << describe(amount)
                                  << "to" << date.debugDescription();
    return date;
}

} // namespace

DateComponents components(Date date, const core::DateProviding& provider,
                          std::optional<platform::Calendar::Identifier> identifier) {
    const platform::Calendar calendar = provider.calendar();
    platform::CalendarComponents everyField;
    for (const CalendarComponent component : kEveryField)
        everyField.insert(component);
    if (!identifier)
        return calendar.components(everyField, date);
    // Only the kind of calendar changes; locale and time zone are carried over, so the fields
    // describe the same local moment in another calendar.
    return platform::Calendar(*identifier, calendar.locale(), calendar.timeZone())
        .components(everyField, date);
}

Date startOf(Date date, CalendarComponent unit, const core::DateProviding& provider) {
    if (const auto interval = provider.calendar().dateInterval(unit, date))
        return interval->start;
    qCWarning(datesLog).noquote() << "🔥 Could not truncate date" << date.debugDescription() << "to"
                                  << nameOf(unit);
    return date;
}

Date adding(Date date, const DateComponents& amount, const core::DateProviding& provider) {
    return addingOrLogging(date, amount, provider.calendar());
}

Date withCurrentTime(Date date, const core::DateProviding& provider) {
    // One calendar serves all the steps, so a change in the provider's calendar cannot fall
    // between them.
    const platform::Calendar calendar = provider.calendar();
    const DateComponents now = calendar.components(
        {CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second},
        provider.now());
    // Only three fields are filled, so fractions of a second are dropped: with now at 14:35:20.7,
    // a date on 3 May becomes the start of 3 May plus 14 hours, 35 minutes and 20 seconds.
    DateComponents elapsed;
    elapsed.hour = now.hour;
    elapsed.minute = now.minute;
    elapsed.second = now.second;
    return addingOrLogging(calendar.startOfDay(date), elapsed, calendar);
}

Date roundedToNext(Date date, CalendarComponent unit, const core::DateProviding& provider) {
    const platform::Calendar calendar = provider.calendar();
    const auto interval = calendar.dateInterval(unit, date);
    // Adding to the unit's start and not to the date itself clears the smaller fields: for the
    // hour, 14:35 goes to 14:00 and then 15:00, and 14:00 also gives 15:00. The interval and the
    // sum can each be missing, and either case ends in the warning below.
    const auto next = interval ? calendar.dateByAdding(unit, 1, interval->start) : std::nullopt;
    if (next)
        return *next;
    qCWarning(datesLog).noquote() << "🔥 Could not calculate date" << date.debugDescription()
                                  << "rounded to next" << nameOf(unit);
    return date;
}

} // namespace orvo::app
