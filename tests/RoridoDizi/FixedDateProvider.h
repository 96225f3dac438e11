#pragma once

#include "RoridoDizi/Events/DateProviding.h"

namespace orvo::test {

// A calendar and a clock that stand still until a test moves them.
class FixedDateProvider : public core::DateProviding {
public:
    FixedDateProvider(platform::Calendar calendar, platform::Date now)
        : calendar_(std::move(calendar)), now_(now) {}

    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return now_; }

    void setCalendar(platform::Calendar calendar) { calendar_ = std::move(calendar); }
    void setNow(platform::Date now) { now_ = now; }

private:
    platform::Calendar calendar_;
    platform::Date now_;
};

} // namespace orvo::test
