// The VTIMEZONE of an invitation: the zone's state at the start of a window around the event,
// then each change of its offset inside the window.
#include "RoridoDizi/Meetings/ICalendarInvite.h"

#include "RoridoDizi/Meetings/ZoneNames.h"

#include <unicode/basictz.h>
#include <unicode/tztrans.h>

#include <cstdlib>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TimeZone;

namespace {

// Enough for ten years of two changes a year, and a bound for zones that change oddly often.
constexpr int kMaxTransitionBlocks = 64;
// Any date works: the first observance is described by its offsets, not by its start.
const QString kOpeningStart = QStringLiteral("DTSTART:19700101T000000");

// Both ends are instants, and the end is inclusive: a change that falls exactly on it is still
// written.
struct Window {
    Date start;
    Date end;
};

// The start lies one year before the event, so an event on 2 March 2026 has its opening observance
// taken at 2 March 2025. If the calendar cannot do the addition, the event's own dates stand in.
Window windowOf(const ICalendarEvent& event, const Calendar& calendar) {
    const Date start =
        calendar.dateByAdding(CalendarComponent::year, -1, event.start).value_or(event.start);
    Date end;
    if (!event.recurrence) {
        // The later of the two dates counts, so an end before the start cannot shorten the window.
        const Date last = std::max(event.start, event.end);
        end = calendar.dateByAdding(CalendarComponent::year, 1, last).value_or(event.end);
    } else if (const auto until = event.recurrence->untilInstant(calendar)) {
        // A rule with a last instant needs no extra year, but the window still reaches the end of
        // the first occurrence when that is later.
        end = std::max(*until, event.end);
    } else {
        // Without a last instant the repetitions are covered for ten years from the start; changes
        // after that are not written.
        end = calendar.dateByAdding(CalendarComponent::year, 10, event.start).value_or(event.start);
    }
    return {start, end};
}

// Asks ICU, which counts in milliseconds since 1970. No result means either that the zone is not a
// BasicTimeZone or that no further change is known.
std::optional<Date> nextTransition(const TimeZone& zone, Date after) {
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone.icu());
    if (!basic)
        return std::nullopt;
    icu::TimeZoneTransition transition;
    // The false makes the search exclusive, so passing in a found transition yields the following
    // one, never the same again.
    if (!basic->getNextTransition(after.millisecondsSince1970(), false, transition))
        return std::nullopt;
    return Date::fromMillisecondsSince1970(transition.getTime());
}

QString kindAt(const TimeZone& zone, Date at) {
    return zone.isDaylightSavingTime(at) ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
}

void appendName(QStringList& lines, const TimeZone& zone, Date at) {
    const QString name = zoneAbbreviation(zone, at);
    if (!name.isEmpty())
        lines += QStringLiteral("TZNAME:") + ICalendarInvite::escape(name);
}

} // namespace

QString ICalendarInvite::offset(int secondsFromGMT) {
    const QChar sign = secondsFromGMT < 0 ? u'-' : u'+';
    const int magnitude = std::abs(secondsFromGMT);
    // The sign is kept apart so that division works on a positive number: -12600 gives 3 hours and
    // 1800 / 60 = 30 minutes, hence "-0330".
    QString text = sign + QString::asprintf("%02d%02d", magnitude / 3600, magnitude % 3600 / 60);
    if (magnitude % 60 != 0)
        text += QString::asprintf("%02d", magnitude % 60);
    return text;
}

QStringList ICalendarInvite::timeZoneComponent(const ICalendarEvent& event,
                                               const Calendar& calendar) {
    const TimeZone& zone = event.timeZone;
    const Window window = windowOf(event, calendar);

    QStringList lines = {QStringLiteral("BEGIN:VTIMEZONE"),
                         QStringLiteral("TZID:") + parameter(zone.identifier())};

    const QString openingKind = kindAt(zone, window.start);
    const QString openingOffset = offset(zone.secondsFromGMT(window.start));
    lines += QStringLiteral("BEGIN:") + openingKind;
    lines += kOpeningStart;
    // The opening block records a state, not a change, so both offsets are equal.
    lines += QStringLiteral("TZOFFSETFROM:") + openingOffset;
    lines += QStringLiteral("TZOFFSETTO:") + openingOffset;
    appendName(lines, zone, window.start);
    lines += QStringLiteral("END:") + openingKind;

    Date current = window.start;
    for (int blocks = 0; blocks < kMaxTransitionBlocks; ++blocks) {
        const std::optional<Date> transition = nextTransition(zone, current);
        if (!transition || *transition > window.end)
            break;
        // At the transition itself the new offset already applies, so the old one is read a second
        // earlier.
        const int before = zone.secondsFromGMT(transition->addingSeconds(-1));
        const int after = zone.secondsFromGMT(*transition);
        // The wall clock just before the change, as the rules of RFC 5545 want it.
        const Calendar wallClockBefore =
            calendar.withTimeZone(TimeZone::fromSecondsFromGMT(before));
        const QString kind = kindAt(zone, *transition);
        lines += QStringLiteral("BEGIN:") + kind;
        // When New York goes from -0500 to -0400 at 07:00 UTC on 8 March 2026, this writes
        // 20260308T020000; the new offset would give 03:00.
        lines += QStringLiteral("DTSTART:") + local(*transition, wallClockBefore);
        lines += QStringLiteral("TZOFFSETFROM:") + offset(before);
        lines += QStringLiteral("TZOFFSETTO:") + offset(after);
        appendName(lines, zone, *transition);
        lines += QStringLiteral("END:") + kind;
        current = *transition;
    }

    lines += QStringLiteral("END:VTIMEZONE");
    return lines;
}

} // namespace orvo::core
