#pragma once

#include "RoridoDizi/Microsoft/MeetingTimes/AttendeeAvailability.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// A time at which the meeting could take place, with who is free then.
struct MeetingTimeSuggestion {
    // One invitee's state at that time.
    struct Person {
        QString email;
        std::optional<QString> name;
        AttendeeAvailability availability = AttendeeAvailability::unknown;

        friend bool operator==(const Person&, const Person&) = default;
    };

    platform::Date start;
    platform::Date end;
    double confidence = 0; // Graph's percentage, 0 to 100; 0 when it gave none
    AttendeeAvailability organizerAvailability = AttendeeAvailability::unknown;
    std::vector<Person> attendees;

    // What a list of suggestions tells them apart by.
    platform::Date id() const { return start; }
    // The invitees who can come (free or working elsewhere), in order.
    std::vector<Person> free() const;
    // Everyone else, in order.
    std::vector<Person> unavailable() const;

    friend bool operator==(const MeetingTimeSuggestion&, const MeetingTimeSuggestion&) = default;
};

} // namespace orvo::core
