#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "platform/foundation/Date.h"

#include <vector>

namespace orvo::core {

// What a search for free meeting times asks: who, for how long, and between which instants.
struct MeetingTimeSearch {
    std::vector<MeetingAttendee> attendees;
    double duration = 0; // seconds
    platform::Date windowStart;
    platform::Date windowEnd;

    friend bool operator==(const MeetingTimeSearch&, const MeetingTimeSearch&) = default;
};

} // namespace orvo::core
