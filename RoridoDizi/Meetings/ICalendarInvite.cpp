/*
 * Writes one event as iCalendar text, either an invitation that asks for replies or a plain
 * published event. The method is settled first, since it decides whether people are written at
 * all. The calendar, zone and event parts are then gathered as unfolded lines, with values escaped
 * or checked as they go in, and only at the end is each line folded and closed. Every local time,
 * day boundary and repeat rule goes through one Gregorian calendar set to the event's zone, so
 * these parts agree with each other.
 */
#include "RoridoDizi/Meetings/ICalendarInvite.h"

#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/CharacterSet.h"

#include <QSet>
#include <QUuid>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// The iCalendar format asks for this line end on every platform.
const QString kCRLF = QStringLiteral("\r\n");

// Gregorian whatever calendar the user has chosen, because iCalendar dates are Gregorian and the
// text declares that scale.
Calendar gregorianIn(const platform::TimeZone& zone) {
    return Calendar(Calendar::Identifier::gregorian, platform::Locale::current(), zone);
}

// Characters that would let an address end the value or start another one, or that no
// address holds: white space, line ends, other control characters and the delimiters of
// the property and of a "Name <address>" form.
bool isForbiddenInAddress(char32_t codePoint) {
    static const platform::CharacterSet delimiters =
        platform::CharacterSet::fromCharacters(QStringLiteral(":;,<>\""));
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) ||
           platform::CharacterSet::whitespacesAndNewlines().contains(codePoint) ||
           delimiters.contains(codePoint);
}

QString frequencyCode(EventRecurrence::Frequency frequency) {
    switch (frequency) {
    case EventRecurrence::Frequency::daily:
        return QStringLiteral("DAILY");
    case EventRecurrence::Frequency::weekly:
        return QStringLiteral("WEEKLY");
    case EventRecurrence::Frequency::monthly:
        return QStringLiteral("MONTHLY");
    case EventRecurrence::Frequency::yearly:
        return QStringLiteral("YEARLY");
    }
    return {};
}

// Weekdays count from 1 and the table from 0, so 7 reads entry 6. A number outside 1 to 7 gives an
// empty code instead of reading past the table.
QString weekdayCode(int weekday) {
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromUtf16(ICalendarInvite::icsWeekdays[static_cast<std::size_t>(weekday - 1)]);
}

// Returns the whole parameter with its leading semicolon, or nothing for a missing or blank name,
// so callers can append the result without a test.
QString commonNamePart(const std::optional<QString>& name) {
    if (!name)
        return {};
    const QString trimmedName = trimmed(*name);
    if (trimmedName.isEmpty())
        return {};
    return QStringLiteral(";CN=") + ICalendarInvite::parameter(trimmedName);
}

} // namespace

QString ICalendarInvite::rawValue(Method method) {
    return method == Method::request ? QStringLiteral("REQUEST") : QStringLiteral("PUBLISH");
}

// The reverse of `rawValue`. The match is exact, so "request" in lower case gives no method.
std::optional<ICalendarInvite::Method> ICalendarInvite::methodFromRaw(const QString& rawValue) {
    if (rawValue == QLatin1String("REQUEST"))
        return Method::request;
    if (rawValue == QLatin1String("PUBLISH"))
        return Method::publish;
    return std::nullopt;
}

// A random UUID makes the identifier unique. Calendar programs recognise an event by it, so later
// revisions of an event must keep the one it was given.
QString ICalendarInvite::makeUID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower() +
           QStringLiteral("@orvo.mavelin.com");
}

ICalendarInvite::Method ICalendarInvite::method(const ICalendarEvent& event) {
    // An organizer whose address is refused counts as none. This is what lets `peopleLines` use
    // the organizer and the address without testing them.
    return event.organizer && address(event.organizer->email) ? Method::request : Method::publish;
}

QString ICalendarInvite::contentType(Method method) {
    // Mail programs expect this method to equal the METHOD line of the text, and `make` can turn a
    // request into a publication, so pass the method the text really has.
    return QStringLiteral("text/calendar; charset=utf-8; method=") + rawValue(method);
}

QString ICalendarInvite::fileName(Method method) {
    return method == Method::request ? QStringLiteral("invite.ics") : QStringLiteral("event.ics");
}

QString ICalendarInvite::make(const ICalendarEvent& event, Method method, Date now) {
    // A request without a usable organizer becomes a publication, since there would be nobody to
    // reply to. A publication stays one even when the event has an organizer.
    const Method effective =
        method == Method::request ? ICalendarInvite::method(event) : Method::publish;
    const Calendar calendar = gregorianIn(event.timeZone);

    QStringList lines = {
        QStringLiteral("BEGIN:VCALENDAR"),
        QStringLiteral("VERSION:2.0"),
        QStringLiteral("PRODID:-//Orvo//Orvo Calendar//PT"),
        QStringLiteral("CALSCALE:GREGORIAN"),
        QStringLiteral("METHOD:") + rawValue(effective),
    };
    // The start and end of a timed event name their zone by TZID, which this component has to
    // define. All-day dates carry no zone.
    if (!event.isAllDay)
        lines += timeZoneComponent(event, calendar);
    lines += eventLines(event, effective, now, calendar);
    lines += QStringLiteral("END:VCALENDAR");

    QString text;
    // Folding comes last, on finished lines: it counts the property name and parameters as well as
    // the value, and its breaks must not be escaped.
    for (const QString& line : lines)
        text += fold(line) + kCRLF;
    return text;
}

QStringList ICalendarInvite::eventLines(const ICalendarEvent& event, Method method, Date now,
                                        const Calendar& calendar) {
    QStringList lines = {
        QStringLiteral("BEGIN:VEVENT"),
        QStringLiteral("UID:") + escape(event.uid),
        QStringLiteral("DTSTAMP:") + utc(now),
    };
    if (event.isAllDay) {
        const Date startDay = calendar.startOfDay(event.start);
        // An end before the start is raised to the start, so the event lasts at least one day.
        const Date lastDay = std::max(startDay, calendar.startOfDay(event.end));
        // DTEND is exclusive. A draft for 5 to 6 March 2026 holds 6 March as its end and is
        // written as 20260305 and 20260307. The step is a calendar day, not 24 hours, because a
        // day with a clock change is shorter or longer.
        const Date dayAfter =
            calendar.dateByAdding(CalendarComponent::day, 1, lastDay).value_or(lastDay);
        lines += QStringLiteral("DTSTART;VALUE=DATE:") + day(startDay, calendar);
        lines += QStringLiteral("DTEND;VALUE=DATE:") + day(dayAfter, calendar);
    } else {
        const QString zone = parameter(event.timeZone.identifier());
        lines += QStringLiteral("DTSTART;TZID=") + zone + u':' + local(event.start, calendar);
        // An end before the start is written as the start, giving an event without length.
        lines += QStringLiteral("DTEND;TZID=") + zone + u':' +
                 local(std::max(event.start, event.end), calendar);
    }
    if (event.recurrence) {
        lines += QStringLiteral("RRULE:") +
                 rrule(*event.recurrence, event.start, event.isAllDay, calendar);
    }
    // iCalendar revisions start at 0, so a negative number is raised to it.
    lines += QStringLiteral("SEQUENCE:") + QString::number(std::max(event.sequence, 0));
    lines += QStringLiteral("STATUS:CONFIRMED");
    lines += QStringLiteral("SUMMARY:") + escape(event.title);
    if (const QString location = trimmed(event.location.value_or(QString())); !location.isEmpty())
        lines += QStringLiteral("LOCATION:") + escape(location);
    if (const QString notes = trimmed(event.notes.value_or(QString())); !notes.isEmpty())
        lines += QStringLiteral("DESCRIPTION:") + escape(notes);
    // The fully encoded form: it holds no line end, blank or control character.
    if (event.url)
        lines += QStringLiteral("URL:") + absoluteString(*event.url);
    // An event with no availability set blocks time, like one set to anything other than free.
    lines += QStringLiteral("TRANSP:") + (event.availability == EventAvailability::free
                                              ? QStringLiteral("TRANSPARENT")
                                              : QStringLiteral("OPAQUE"));
    // Only here is the organizer known to exist with a usable address, and `peopleLines` relies on
    // both.
    if (method == Method::request)
        lines += peopleLines(event);
    lines += QStringLiteral("END:VEVENT");
    return lines;
}

// Call only for an event for which `method` gives a request: the organizer and the checked address
// are dereferenced without a test.
QStringList ICalendarInvite::peopleLines(const ICalendarEvent& event) {
    const MeetingAttendee& organizer = *event.organizer;
    QStringList lines = {QStringLiteral("ORGANIZER") + commonNamePart(organizer.name) +
                         QStringLiteral(":mailto:") + *address(organizer.email)};
    const QString organizerKey = organizer.email.toLower();
    QSet<QString> handled;
    for (const MeetingAttendee& attendee : event.attendees) {
        // An unusable address drops that one person and leaves the rest of the invitation intact.
        const std::optional<QString> attendeeAddress = address(attendee.email);
        if (!attendeeAddress)
            continue;
        // Lower case serves only to find duplicates. The line carries the address as it was typed,
        // from its first occurrence.
        const QString key = attendeeAddress->toLower();
        if (handled.contains(key))
            continue;
        handled.insert(key);
        if (key == organizerKey)
            continue;
        lines += QStringLiteral("ATTENDEE") + commonNamePart(attendee.name) +
                 QStringLiteral(";CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;"
                                "RSVP=TRUE:mailto:") +
                 *attendeeAddress;
    }
    return lines;
}

// The rule is first resolved against the start, and the parts are then read from the resolved
// copy. A daily rule with interval 3 and a count of 5 becomes "FREQ=DAILY;INTERVAL=3;COUNT=5"; an
// interval of 1 is the format's default and is left out.
QString ICalendarInvite::rrule(const EventRecurrence& recurrence, Date start, bool isAllDay,
                               const Calendar& calendar) {
    const EventRecurrence rule = recurrence.resolved(start, calendar);
    QStringList parts = {QStringLiteral("FREQ=") + frequencyCode(rule.frequency)};
    if (rule.interval >= 2)
        parts += QStringLiteral("INTERVAL=") + QString::number(rule.interval);

    switch (rule.frequency) {
    case EventRecurrence::Frequency::daily:
        break;
    case EventRecurrence::Frequency::weekly: {
        QStringList codes;
        for (int weekday : rule.weekdays)
            codes += weekdayCode(weekday);
        parts += QStringLiteral("BYDAY=") + codes.join(u',');
        // With an interval of two or more, the first day of the week decides which days fall into
        // the same active week. For a weekly rule without gaps it changes nothing.
        if (rule.interval >= 2)
            parts += QStringLiteral("WKST=") + weekdayCode(calendar.firstWeekday());
        break;
    }
    case EventRecurrence::Frequency::monthly:
    case EventRecurrence::Frequency::yearly:
        if (rule.month)
            parts += QStringLiteral("BYMONTH=") + QString::number(*rule.month);
        // A weekday position wins over a day of the month; the two are never written together. The
        // ordinal stands directly before the code, as in "2TU" for the second Tuesday.
        if (rule.nthWeekday) {
            parts += QStringLiteral("BYDAY=") + QString::number(rule.nthWeekday->ordinal) +
                     weekdayCode(rule.nthWeekday->weekday);
        } else if (rule.dayOfMonth) {
            parts += QStringLiteral("BYMONTHDAY=") + QString::number(*rule.dayOfMonth);
        }
        break;
    }

    switch (rule.end.kind()) {
    case EventRecurrence::End::Kind::count:
        // A missing or non-positive count becomes 1, as the format needs at least one occurrence.
        parts += QStringLiteral("COUNT=") +
                 QString::number(std::max(rule.end.occurrenceCount().value_or(1), 1));
        break;
    case EventRecurrence::End::Kind::until:
        // UNTIL must have the same kind of value as DTSTART: a bare date for an all-day event, and
        // a UTC instant when the start is a local time with a zone.
        if (isAllDay) {
            parts += QStringLiteral("UNTIL=") + day(*rule.end.untilDate(), calendar);
        } else if (const auto last = rule.untilInstant(calendar)) {
            parts += QStringLiteral("UNTIL=") + utc(*last);
        }
        break;
    case EventRecurrence::End::Kind::never:
        break;
    }
    return parts.join(u';');
}

std::optional<QString> ICalendarInvite::address(const QString& text) {
    const QString candidate = trimmed(text);
    if (!candidate.contains(u'@'))
        return std::nullopt;
    // Walks by code point and not by UTF-16 unit, so a character stored as a surrogate pair is
    // judged once and as a whole. One forbidden character refuses the entire address; nothing is
    // stripped from its middle.
    for (qsizetype index = 0; index < candidate.size();) {
        const platform::CodePointStep step = platform::codePointAt(candidate, index);
        if (isForbiddenInAddress(step.codePoint))
            return std::nullopt;
        index += step.length;
    }
    return candidate;
}

// Gives the wall-clock time in the calendar's zone without naming that zone, so 9:00 on 5 March
// 2026 is "20260305T090000". The caller has to add the TZID or the closing Z.
QString ICalendarInvite::local(Date date, const Calendar& calendar) {
    const platform::DateComponents fields = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day,
         CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second},
        date);
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", fields.year.value_or(0),
                             fields.month.value_or(1), fields.day.value_or(1),
                             fields.hour.value_or(0), fields.minute.value_or(0),
                             fields.second.value_or(0));
}

QString ICalendarInvite::utc(Date date) {
    // Built once and kept, since it does not depend on the event.
    static const Calendar utcCalendar = gregorianIn(platform::TimeZone::utc());
    // The Z marks the digits as UTC: 9:00 in a zone one hour ahead becomes "T080000Z".
    return local(date, utcCalendar) + u'Z';
}

// The calendar must be in the event's zone. The midnight that starts a day there can still be the
// previous date in another zone.
QString ICalendarInvite::day(Date date, const Calendar& calendar) {
    const platform::DateComponents fields = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    return QString::asprintf("%04d%02d%02d", fields.year.value_or(0), fields.month.value_or(1),
                             fields.day.value_or(1));
}

} // namespace orvo::core
