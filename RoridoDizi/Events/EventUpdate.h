#pragma once

#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Recurrence/EventRecurrenceUpdate.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// The partial edit of an existing event: an absent field leaves that part unchanged.
struct EventUpdate {
    std::optional<QString> title;
    std::optional<platform::Date> start;
    std::optional<platform::Date> end;
    std::optional<bool> isAllDay;
    std::optional<platform::TimeZone> timeZone;
    std::optional<QString> location;
    std::optional<QString> url; // as text; the source makes the URL
    std::optional<QString> notes;
    std::vector<MeetingAttendee> addedAttendees; // never absent; empty when none are added
    std::optional<bool> isTeamsMeeting;
    std::optional<EventRecurrenceUpdate> recurrence;
    std::optional<std::vector<double>> alertOffsets; // the complete new list
    std::optional<EventAvailability> availability;
    // The event as the edit began from. With it, a source that can tell refuses to overwrite
    // a field that someone else changed since, and keeps their change to a field the edit
    // carries only as it was. Not a change itself.
    std::optional<EventModel> original;

    // Nothing to save: no field is changed (not compared with the event).
    bool isEmpty() const {
        EventUpdate changes = *this;
        changes.original.reset();
        return changes == EventUpdate{};
    }
    // A new start or end; the all-day flag or the zone alone do not count.
    bool changesTime() const { return start.has_value() || end.has_value(); }

    friend bool operator==(const EventUpdate&, const EventUpdate&) = default;
};

} // namespace orvo::core
