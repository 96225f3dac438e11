/*
 * Turns an event into texts for sharing: a few plain lines, or an iCalendar file made by way of a
 * meeting draft. The plain text is laid out in the event's own time zone when it has one, else in
 * the calendar's. The date line is built apart from the rest, so that callers with a draft can use
 * it too; they must say which meaning their all-day end has.
 */
#include "RoridoDizi/Meetings/EventSharing.h"

#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/Meetings/ICalendarInvite.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/ZoneNames.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/DateFormatter.h"

#include <QStringList>

namespace orvo::core {

using platform::Calendar;
using platform::Date;

namespace {

platform::DateFormatter formatter(const QString& skeleton, const Calendar& calendar,
                                  const platform::Locale& locale) {
    return platform::DateFormatter::fromTemplate(skeleton, calendar.withLocale(locale));
}

QString allDayLine(Date start, Date end, const Calendar& calendar,
                   const platform::DateFormatter& dates, bool endIsLastDay, bool pt) {
    // An event record may end at the midnight after its last day: for 5 March, an end of 6 March
    // 00:00 less one second falls on 5 March, so a single day is shown.
    Date last = endIsLastDay ? std::max(end, start) : end.addingSeconds(-1);
    // An event whose end equals its start would otherwise land on the day before it.
    if (last < start)
        last = start;
    const Date lastDay = calendar.startOfDay(last);
    if (calendar.isDateInSameDay(lastDay, start)) {
        return dates.string(start) + QStringLiteral(" (") +
               (pt ? QStringLiteral("dia todo") : QStringLiteral("all day")) + u')';
    }
    return dates.string(start) + QStringLiteral(" – ") + dates.string(lastDay);
}

// Falls back to the zone's identifier when the locale has no short name for it. The moment is
// passed along because a zone's name can depend on the date.
QString zoneName(const Calendar& calendar, const platform::Locale& locale, Date at) {
    const QString name = zoneShortGenericName(calendar.timeZone(), locale, at);
    return name.isEmpty() ? calendar.timeZone().identifier() : name;
}

} // namespace

QString EventSharing::when(Date start, Date end, bool isAllDay, const Calendar& calendar,
                           const platform::Locale& locale, bool showsZone,
                           bool allDayEndIsLastDay) {
    const platform::DateFormatter dates =
        formatter(QStringLiteral("EEEdMMMyyyy"), calendar, locale);
    if (isAllDay) {
        return allDayLine(start, end, calendar, dates, allDayEndIsLastDay,
                          EventRecurrence::isPortuguese(locale));
    }
    const platform::DateFormatter times = formatter(QStringLiteral("jmm"), calendar, locale);
    QString line;
    // The days are compared in the calendar's zone. An end at exactly midnight belongs to the next
    // day, so 22:00 to 00:00 is written with both dates.
    if (calendar.isDateInSameDay(start, end)) {
        line = dates.string(start) + QStringLiteral(" · ") + times.string(start) + u'–' +
               times.string(end);
    } else {
        line = dates.string(start) + u' ' + times.string(start) + QStringLiteral(" – ") +
               dates.string(end) + u' ' + times.string(end);
    }
    if (showsZone)
        line += QStringLiteral(" (") + zoneName(calendar, locale, start) + u')';
    return line;
}

QString EventSharing::text(const EventModel& event, const Calendar& calendar,
                           const platform::Locale& locale) {
    const platform::TimeZone zone = event.timeZone.value_or(calendar.timeZone());
    // The date line and the repeat sentence both use this calendar, so their days agree.
    const Calendar zoned = calendar.withTimeZone(zone);
    // Compared with the system's current zone, not with that of the calendar passed in: the name
    // appears when the times are not in the reader's local zone.
    const bool showsZone = zone.identifier() != platform::TimeZone::current().identifier();

    QStringList lines = {
        event.title, when(event.start, event.end, event.isAllDay, zoned, locale, showsZone, false)};
    if (event.recurrence)
        lines += event.recurrence->summary(event.start, zoned, locale);
    if (const QString location = trimmed(event.location.value_or(QString())); !location.isEmpty())
        lines += location;
    if (event.url)
        lines += absoluteString(*event.url);
    return lines.join(u'\n');
}

QString EventSharing::ics(const EventModel& event, Date now, const Calendar& calendar,
                          const QString& uid) {
    const MeetingDraft draft = MeetingDraft::duplicate(event, std::nullopt, std::nullopt, calendar);
    // No organizer is given and the attendees are cleared below, so the file names nobody and asks
    // for no reply.
    ICalendarEvent shared = ICalendarEvent::fromDraft(draft, uid, std::nullopt);
    // The event's own notes stay private; only its link is shared.
    shared.notes = event.url ? std::optional(absoluteString(*event.url)) : std::nullopt;
    shared.attendees.clear();
    return ICalendarInvite::make(shared, ICalendarInvite::Method::publish, now);
}

} // namespace orvo::core
