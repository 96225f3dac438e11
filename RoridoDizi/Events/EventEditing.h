#pragma once

#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "platform/foundation/Calendar.h"

#include <QString>

namespace orvo::core {

// What the user may do to an event, kept in one place so that the details, the editor and
// the time grid agree.
class EventEditing {
public:
    EventEditing() = delete;

    // Only events (not reminders or birthdays) in a writable, unsubscribed calendar that the
    // user organises, or that name no organizer at all.
    static bool canEdit(const EventModel& event);
    // Only editable timed events that start and end on the same day of the grid's calendar.
    static bool canDrag(const EventModel& event, const platform::Calendar& calendar);
    // Whether saving asks "this event or future events"; never for Microsoft events.
    static bool offersRecurrenceScope(const EventModel& event);
    // A change of the repetition always applies from the edited occurrence on.
    static EventDeletionScope effectiveScope(EventDeletionScope chosen, const EventUpdate& update);
    // Shown when the repetition of a recurring Microsoft event is being changed.
    static QString seriesExceptionsWarning();
};

} // namespace orvo::core
