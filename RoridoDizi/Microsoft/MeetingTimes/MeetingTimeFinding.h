#pragma once

#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeResult.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSearch.h"

#include <QCoro/QCoroTask>

namespace orvo::core {

// Where the event editor asks for free meeting times, whatever the source behind it.
class MeetingTimeFinding {
public:
    virtual ~MeetingTimeFinding() = default;

    // Fails with the source's own errors.
    virtual QCoro::Task<MeetingTimeResult> findTimes(MeetingTimeSearch search) = 0;
};

} // namespace orvo::core
