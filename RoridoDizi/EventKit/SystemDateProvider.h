#pragma once

#include "RoridoDizi/Events/DateProviding.h"

namespace orvo::core {

// A fixed calendar and the system clock, for clients that need no injected clock.
class SystemDateProvider final : public DateProviding {
public:
    explicit SystemDateProvider(platform::Calendar calendar) : calendar_(std::move(calendar)) {}

    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return platform::Date::now(); }

private:
    const platform::Calendar calendar_;
};

} // namespace orvo::core
