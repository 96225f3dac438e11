#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "platform/rx/Single.h"

#include <QString>

#include <vector>

namespace orvo::app {

// Where the event editor finds people for a typed invitee: a short list, best first. A
// search never fails in a way the editor shows; a failure counts as no one found.
class AttendeeDirectory {
public:
    virtual ~AttendeeDirectory() = default;

    // `mayAskAccess`: whether the search may ask the user for access to their contacts
    // (false while the invitees field still holds exactly what the title filled in).
    virtual platform::rx::Single<std::vector<core::MeetingAttendee>>
    search(const QString& query, bool mayAskAccess) = 0;
};

} // namespace orvo::app
