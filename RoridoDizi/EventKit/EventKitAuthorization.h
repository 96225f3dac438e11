#pragma once

#include "RoridoDizi/EventKit/EventKitAccess.h"

namespace orvo::core {

// The access to events and to reminders, read together.
struct EventKitAuthorization {
    EventKitAccess calendars = EventKitAccess::notDetermined;
    EventKitAccess reminders = EventKitAccess::notDetermined;

    // The user has still to be asked about one of the two kinds.
    bool needsRequest() const {
        return calendars == EventKitAccess::notDetermined ||
               reminders == EventKitAccess::notDetermined;
    }

    friend bool operator==(const EventKitAuthorization&, const EventKitAuthorization&) = default;
};

} // namespace orvo::core
