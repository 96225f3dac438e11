/*
 * Keeps the lists of a snapshot in a fixed order and answers questions about its content and age.
 * The constructor sorts every list it is given, so the order in which a source delivers entries
 * matters only for exact ties. Lists changed through the public fields afterwards are not sorted
 * again. The reduced copy goes through the same constructor, and the calendar queries copy entries
 * out in their stored order.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"
#include "RoridoDizi/Snapshot/CodePointOrder.h"

#include <algorithm>

namespace orvo::core {

const QString AgendaSnapshot::platformAppGroup =
    QStringLiteral("Q4T7W2R9X5.com.mavelin.orvo.agenda");
// Copies the constant above, so it must stay below it: statics of one source file are initialised
// in the order of their definitions.
const QString AgendaSnapshot::appGroup = AgendaSnapshot::platformAppGroup;
const QString AgendaSnapshot::iPhoneAppGroup = QStringLiteral("group.com.mavelin.orvo.agenda");
const QString AgendaSnapshot::fileName = QStringLiteral("agenda-snapshot.json");
const QString AgendaSnapshot::sharedRelativeDirectory =
    QStringLiteral("Library/Application Support/Orvo/Rovore");

const QSet<QString>& AgendaSnapshot::allowedMeetingSchemes() {
    return core::allowedMeetingSchemes();
}

AgendaSnapshot::AgendaSnapshot(platform::Date generatedAt_, std::vector<Event> events_,
                               std::optional<std::vector<CalendarInfo>> calendars_,
                               std::optional<std::vector<Reminder>> reminders_)
    : generatedAt(generatedAt_), events(std::move(events_)), calendars(std::move(calendars_)),
      reminders(std::move(reminders_)) {
    sortEvents(events);
    // An absent list stays absent and is not turned into an empty one; equality and
    // hasRemindersAccess tell the two apart.
    if (calendars)
        sortCalendars(*calendars);
    if (reminders)
        sortReminders(*reminders);
}

void AgendaSnapshot::sortEvents(std::vector<Event>& list) {
    // An all-day event starting tomorrow therefore comes before a timed one at 08:00 today. Events
    // equal in all three keys keep their incoming order because the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const Event& a, const Event& b) {
        if (a.isAllDay != b.isAllDay)
            return a.isAllDay;
        if (a.start != b.start)
            return a.start < b.start;
        return compareByCodePoints(a.title, b.title) < 0;
    });
}

void AgendaSnapshot::sortCalendars(std::vector<CalendarInfo>& list) {
    std::stable_sort(list.begin(), list.end(), [](const CalendarInfo& a, const CalendarInfo& b) {
        if (const int byAccount = compareByCodePoints(a.account, b.account); byAccount != 0)
            return byAccount < 0;
        return compareByCodePoints(a.title, b.title) < 0;
    });
}

void AgendaSnapshot::sortReminders(std::vector<Reminder>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Reminder& a, const Reminder& b) {
        if (a.due != b.due)
            return a.due < b.due;
        // A missing priority ties with an explicit 9, and the title then decides; a priority of 3
        // comes before both.
        const std::int64_t left = a.priority.value_or(9);
        const std::int64_t right = b.priority.value_or(9);
        if (left != right)
            return left < right;
        return compareByCodePoints(a.title, b.title) < 0;
    });
}

// Lists are compared in order, element by element, and an absent list differs from an empty one.
bool AgendaSnapshot::sameContent(const AgendaSnapshot& other) const {
    return events == other.events && calendars == other.calendars &&
           reminders == other.reminders && coversUntil == other.coversUntil;
}

bool AgendaSnapshot::isFresh(platform::Date now) const {
    const double age = now.secondsSince(generatedAt);
    // The upper bound is open and the lower one closed: an age of 129599 seconds is fresh and
    // 129600 is not, while -300 still passes and -301 does not.
    return age < freshnessSeconds && age >= -futureToleranceSeconds;
}

AgendaSnapshot AgendaSnapshot::forOrvoVelkar() const {
    std::vector<Event> reduced = events;
    for (Event& event : reduced) {
        event.calendarID.reset();
        event.meetingService.reset();
    }
    // The new object starts from the defaults, which is why coversUntil is unset. Location and
    // meeting link stay in the events.
    return AgendaSnapshot(generatedAt, std::move(reduced), std::nullopt, std::nullopt);
}

// Empty both when the calendars are absent and when all of them are reminder lists; a caller who
// must tell these apart has to look at the field.
std::vector<AgendaSnapshot::CalendarInfo> AgendaSnapshot::eventCalendars() const {
    std::vector<CalendarInfo> found;
    if (calendars) {
        std::copy_if(calendars->begin(), calendars->end(), std::back_inserter(found),
                     [](const CalendarInfo& calendar) { return !calendar.isReminderList; });
    }
    return found;
}

std::vector<AgendaSnapshot::CalendarInfo> AgendaSnapshot::reminderLists() const {
    std::vector<CalendarInfo> found;
    if (calendars) {
        std::copy_if(calendars->begin(), calendars->end(), std::back_inserter(found),
                     [](const CalendarInfo& calendar) { return calendar.isReminderList; });
    }
    return found;
}

std::optional<QUrl> AgendaSnapshot::allowedMeetingURL(const std::optional<QUrl>& url) {
    if (!url)
        return std::nullopt;
    const QString scheme = url->scheme();
    // Lower case is used only for the lookup; the URL itself is returned as it came. One without a
    // scheme, such as a relative link, is refused.
    if (scheme.isEmpty() || !allowedMeetingSchemes().contains(scheme.toLower()))
        return std::nullopt;
    return url;
}

} // namespace orvo::core
