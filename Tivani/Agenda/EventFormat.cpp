/*
 * Builds the agenda's time texts by first choosing a shape for the situation and then filling it
 * from a cached formatter. `relativeStart` counts whole minutes for events that are under way or
 * less than an hour off and calendar days for later ones, while `range` chooses by all-day and by
 * whether both ends share a day. The caller's calendar is passed down to each formatter and is
 * part of the cache key, so texts for different calendars do not mix.
 */
#include "Tivani/Agenda/EventFormat.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/CalendarDays.h"
#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <vector>

namespace orvo::app {
namespace {

using core::L10n;
using platform::Calendar;
using platform::Date;
using platform::DateFormatter;
using platform::DateStyle;

const QString dotSeparator = QStringLiteral(" \u00B7 ");
const QString dashSeparator = QStringLiteral(" \u2013 ");

enum class Shape { shortTime, fullDate, mediumDate, mediumDateTime, weekday };

// Formatters are costly to build; a row list asks for the same few shapes again and again.
const DateFormatter& formatter(Shape shape, const Calendar& calendar) {
    struct Entry {
        Shape shape;
        Calendar calendar;
        DateFormatter formatter;
    };
    // Each thread has its own cache, so no lock is needed. A returned reference lasts only until
    // the next miss, which may clear or reallocate the vector; `format` therefore uses it at once
    // and keeps nothing.
    thread_local std::vector<Entry> cache;
    for (const Entry& entry : cache) {
        if (entry.shape == shape && entry.calendar == calendar)
            return entry.formatter;
    }
    // Bounds both memory and the linear search: a miss with 33 entries stored empties the cache
    // before the new one is added.
    if (cache.size() > 32)
        cache.clear();
    DateFormatter made(calendar);
    switch (shape) {
    case Shape::shortTime:
        made.setTimeStyle(DateStyle::short_);
        break;
    case Shape::fullDate:
        made.setDateStyle(DateStyle::full);
        break;
    case Shape::mediumDate:
        made.setDateStyle(DateStyle::medium);
        break;
    case Shape::mediumDateTime:
        made.setDateStyle(DateStyle::medium);
        made.setTimeStyle(DateStyle::short_);
        break;
    case Shape::weekday:
        made.setLocalizedDateFormatFromTemplate(QStringLiteral("EEE"));
        break;
    }
    cache.push_back({shape, calendar, std::move(made)});
    return cache.back().formatter;
}

QString format(Shape shape, Date date, const Calendar& calendar) {
    return formatter(shape, calendar).string(date);
}

// Whole minutes, fractions dropped toward zero.
long long wholeMinutes(double seconds) {
    // 119 seconds give 1 and 30 seconds give 0, so a remaining time is never overstated.
    return static_cast<long long>(std::trunc(seconds / 60.0));
}

QString minutes(long long count) {
    return QString::number(count);
}

} // namespace

QString EventFormat::relativeStart(const core::EventModel& event, Date now,
                                   const Calendar& calendar, Date today) {
    // The start is inclusive and the end exclusive: at the exact end the event is no longer under
    // way. With 19 min 50 s left the text says 19.
    if (event.start <= now && event.end > now) {
        const long long left = wholeMinutes(event.end.secondsSince(now));
        return L10n::text(QStringLiteral("agora · termina em "), QStringLiteral("now · ends in ")) +
               minutes(left) + QStringLiteral(" min");
    }
    const long long until = wholeMinutes(event.start.secondsSince(now));
    // 59 min 59 s still counts as 59 and reads "in 59 min"; from a full hour on the text names the
    // day and the time.
    if (until > 59) {
        const QString time = format(Shape::shortTime, event.start, calendar);
        // The day is judged by the calendar, not by elapsed hours: at 23:00 an event at 00:30 is
        // only 90 minutes away and still reads "tomorrow".
        const int day = platform::calendarDaysBetween(today, event.start, calendar);
        if (day == 0)
            return L10n::text(QStringLiteral("hoje, "), QStringLiteral("today, ")) + time;
        if (day == 1)
            return L10n::text(QStringLiteral("amanhã, "), QStringLiteral("tomorrow, ")) + time;
        return format(Shape::weekday, event.start, calendar) + QStringLiteral(", ") + time;
    }
    // Keeps the text from saying 0: an event 30 seconds away reads "in 1 min".
    const long long shown = until < 2 ? 1 : until;
    return L10n::text(QStringLiteral("em "), QStringLiteral("in ")) + minutes(shown) +
           QStringLiteral(" min");
}

QString EventFormat::range(const core::EventModel& event, const Calendar& calendar) {
    const bool oneDay = calendar.isDateInSameDay(event.start, event.end);
    const QString day = format(Shape::fullDate, event.start, calendar);
    if (event.isAllDay) {
        if (oneDay)
            return day + dotSeparator +
                   L10n::text(QStringLiteral("dia inteiro"), QStringLiteral("all day"));
        return day + dashSeparator + format(Shape::mediumDate, event.end, calendar);
    }
    // Within one day the date is written once, on a line of its own above the times. Across days
    // each end carries its own date, in the medium style.
    if (oneDay) {
        return day + QLatin1Char('\n') + format(Shape::shortTime, event.start, calendar) +
               dashSeparator + format(Shape::shortTime, event.end, calendar);
    }
    return format(Shape::mediumDateTime, event.start, calendar) + dashSeparator +
           format(Shape::mediumDateTime, event.end, calendar);
}

} // namespace orvo::app
