#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace orvo::app {

// The signed-in account's calendars as the accounts page lists them. Main thread only.
class AccountCalendarSource {
public:
    virtual ~AccountCalendarSource() = default;

    // Forgets what was cached, so that the next read asks the service.
    virtual void invalidate() = 0;
    // In the service's order; from the cache while it is fresh. Throws the service's error.
    virtual QCoro::Task<std::vector<core::GraphCalendar>> graphCalendars() = 0;
};

} // namespace orvo::app
