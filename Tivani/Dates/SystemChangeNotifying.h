#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace orvo::app {

// The system's announcements that dates must be computed anew.
class SystemChangeNotifying {
public:
    virtual ~SystemChangeNotifying() = default;
    virtual platform::rx::Observable<platform::rx::Unit> currentLocaleDidChange() const = 0;
    // By the time this fires, `TimeZone::current()` already answers the new zone.
    virtual platform::rx::Observable<platform::rx::Unit> systemTimeZoneDidChange() const = 0;
    // At midnight of the user's calendar.
    virtual platform::rx::Observable<platform::rx::Unit> calendarDayChanged() const = 0;
};

} // namespace orvo::app
