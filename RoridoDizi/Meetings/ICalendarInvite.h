#pragma once

#include "RoridoDizi/Meetings/ICalendarEvent.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace orvo::core {

// Writes one event as an iCalendar object: a VCALENDAR with, for a timed event, the VTIMEZONE
// of its zone, and one VEVENT. Content lines are escaped and folded here, joined by CR LF,
// with CR LF after the last; the text is returned, never stored.
class ICalendarInvite {
public:
    ICalendarInvite() = delete;

    // An invitation asks the attendees to reply; a published event carries no people.
    enum class Method { request, publish };
    static QString rawValue(Method method); // "REQUEST", "PUBLISH"
    // Exact, case-sensitive.
    static std::optional<Method> methodFromRaw(const QString& rawValue);

    // The calendar's weekday codes, indexed by weekday number minus one (1 = Sunday).
    static constexpr std::array<const char16_t*, 7> icsWeekdays = {u"SU", u"MO", u"TU", u"WE",
                                                                   u"TH", u"FR", u"SA"};

    // A new random UUID in lower case, "@", and the application's fixed domain.
    static QString makeUID();
    // Request only when the organizer has a usable address.
    static Method method(const ICalendarEvent& event);
    // The whole text. Asking for a request without a usable organizer writes a published
    // event. `now` is the DTSTAMP.
    static QString make(const ICalendarEvent& event, Method method, platform::Date now);

    // "text/calendar; charset=utf-8; method=REQUEST".
    static QString contentType(Method method);
    // "invite.ics" or "event.ics".
    static QString fileName(Method method);

    // A TEXT value: backslash, ";" and "," escaped, every line end one "\n", other control
    // characters but the tab dropped.
    static QString escape(const QString& text);
    // The content line cut into physical lines of at most 75 UTF-8 octets, each continuation
    // starting with CR LF and a space. A user-perceived character is never split.
    static QString fold(const QString& line);
    // A parameter value (TZID, CN): control characters and double quotes dropped, quoted when
    // it holds ":", ";" or ",".
    static QString parameter(const QString& text);
    // An offset from GMT: "+0000", "-0300", "+0530", with seconds only when there are some.
    static QString offset(int secondsFromGMT);
    // The RRULE value of the rule completed for the start.
    static QString rrule(const EventRecurrence& recurrence, platform::Date start, bool isAllDay,
                         const platform::Calendar& calendar);
    // The VTIMEZONE lines of the event's zone, covering the event and its repetitions.
    static QStringList timeZoneComponent(const ICalendarEvent& event,
                                         const platform::Calendar& calendar);

private:
    // The address in a text, or none when it is not one bare address.
    static std::optional<QString> address(const QString& text);
    // "20260302T093000" in the calendar's zone.
    static QString local(platform::Date date, const platform::Calendar& calendar);
    // "20260302T083000Z".
    static QString utc(platform::Date date);
    // "20260302" in the calendar's zone.
    static QString day(platform::Date date, const platform::Calendar& calendar);

    static QStringList eventLines(const ICalendarEvent& event, Method method, platform::Date now,
                                  const platform::Calendar& calendar);
    static QStringList peopleLines(const ICalendarEvent& event);
};

} // namespace orvo::core
