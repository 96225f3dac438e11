#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace orvo::app {

// The system's clock and calendar, as the date provider reads them; tests hand it a fixed
// clock and calendar.
class SystemTimeProviding {
public:
    virtual ~SystemTimeProviding() = default;
    virtual platform::Date now() const = 0;
    // The user's calendar as the system sets it now: locale, time zone and week rules.
    virtual platform::Calendar currentCalendar() const = 0;
};

class SystemTimeProvider final : public SystemTimeProviding {
public:
    platform::Date now() const override { return platform::Date::now(); }
    platform::Calendar currentCalendar() const override { return platform::Calendar::current(); }
};

} // namespace orvo::app
