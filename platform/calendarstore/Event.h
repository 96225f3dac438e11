#pragma once

#include "platform/calendarstore/CalendarItem.h"
#include "platform/calendarstore/EventAvailability.h"
#include "platform/calendarstore/Participant.h"
#include "platform/foundation/Date.h"

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

struct GeoCoordinates {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoCoordinates&, const GeoCoordinates&) = default;
};

// One occurrence of an event. A single event has one; a recurring one has one per
// occurrence, each carrying the series' id.
struct Event : CalendarItem {
    Date start;
    Date end;
    bool isAllDay = false;
    // Where the occurrence stands in its series: the start it had before any change made to
    // it alone (its RECURRENCE-ID). Equal to `start` for a single event. Read-only; it names
    // the occurrence that a save or removal applies to.
    Date occurrenceDate;
    // The occurrence was changed on its own (an override in the series' file). Read-only.
    bool isDetached = false;
    // The occurrence belongs to a series, by rule or by added dates. Read-only.
    bool isRecurring = false;
    EventAvailability availability = EventAvailability::notSupported;
    std::optional<Participant> organizer;  // read-only
    // Only the answers (`status`) of existing attendees are saved.
    std::vector<Participant> attendees;
    std::optional<GeoCoordinates> geo;  // read-only

    friend bool operator==(const Event&, const Event&) = default;
};

} // namespace orvo::platform::calendarstore
