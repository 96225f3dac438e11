#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "platform/rx/Single.h"

#include <QString>

#include <vector>

namespace orvo::app {

// Where the event editor finds invitees for a typed text on this computer. A search gives at
// most eight people, best first, and never fails; nothing happens until it is subscribed,
// and each subscription searches again. Answers arrive on the main thread.
class AttendeeDirectory {
public:
    virtual ~AttendeeDirectory() = default;

    // `mayAskAccess`: the search may ask the user for access to a source that needs it.
    virtual platform::rx::Single<std::vector<core::MeetingAttendee>> search(const QString& query,
                                                                            bool mayAskAccess) = 0;
};

} // namespace orvo::app
