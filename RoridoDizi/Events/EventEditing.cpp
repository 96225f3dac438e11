/*
 * Decides which edits an event allows and how far they reach in a series. Dragging builds on the
 * general edit check and narrows it to timed events within one day. The scope rules are separate:
 * one decides whether to ask the user, the other may override the answer.
 */
#include "RoridoDizi/Events/EventEditing.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Sources/EventID.h"

#include <algorithm>

namespace orvo::core {

namespace {

// True when the user is an organizer or nobody is; a list whose only organizer is someone else
// gives false.
bool userMayChangeAttendees(const std::vector<Participant>& participants) {
    if (participants.empty())
        return true;
    const auto isOrganizer = [](const Participant& p) { return p.isOrganizer; };
    const bool userOrganises =
        std::any_of(participants.begin(), participants.end(),
                    [](const Participant& p) { return p.isOrganizer && p.isCurrentUser; });
    return userOrganises || std::none_of(participants.begin(), participants.end(), isOrganizer);
}

} // namespace

bool EventEditing::canEdit(const EventModel& event) {
    return event.type.isEvent() && event.calendar.allowsContentModifications &&
           !event.calendar.isSubscribed && userMayChangeAttendees(event.participants);
}

bool EventEditing::canDrag(const EventModel& event, const platform::Calendar& calendar) {
    if (!canEdit(event) || event.isAllDay)
        return false;
    // The end is exclusive, so 23:00 to 00:00 counts as one day. The max keeps an event without
    // length from ending before its start.
    const platform::Date lastMoment = std::max(event.end.addingSeconds(-1), event.start);
    return calendar.isDateInSameDay(event.start, lastMoment);
}

bool EventEditing::offersRecurrenceScope(const EventModel& event) {
    return event.hasRecurrenceRules && event.eventID().source != CalendarSourceKind::microsoft;
}

EventDeletionScope EventEditing::effectiveScope(EventDeletionScope chosen,
                                                const EventUpdate& update) {
    // The mere presence of a recurrence edit decides, so a choice of this event alone is
    // overridden even if other fields change too.
    return update.recurrence ? EventDeletionScope::futureEvents : chosen;
}

QString EventEditing::seriesExceptionsWarning() {
    return L10n::text(QStringLiteral("Se alguma ocorrência desta série foi alterada à parte, o "
                                     "Exchange pode descartar essa alteração."),
                      QStringLiteral("If any occurrence in this series was changed on its own, "
                                     "Exchange may discard that change."));
}

} // namespace orvo::core
