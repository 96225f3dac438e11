#pragma once

#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingResult.h"

#include <QCoro/QCoroTask>

namespace orvo::app {

// Where the accounts page creates its test meeting: the agenda store, which routes a draft
// to the source of its calendar. Main thread only.
class TestMeetingCreating {
public:
    virtual ~TestMeetingCreating() = default;

    // Throws the source's error.
    virtual QCoro::Task<core::MeetingResult> createEvent(core::MeetingDraft draft) = 0;
};

} // namespace orvo::app
