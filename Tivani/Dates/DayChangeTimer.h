#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/timers/WallClockTimer.h"

#include <functional>
#include <memory>

namespace orvo::app {

// Calls `dayChanged` at every midnight of the calendar that `calendar` answers at the time,
// on a wall-clock timer: a computer asleep over midnight hears of the new day on waking, and
// a clock set past midnight moves the day on at once.
class DayChangeTimer {
public:
    DayChangeTimer(platform::WallClock& clock, std::function<platform::Calendar()> calendar,
                   std::function<void()> dayChanged);

    // Sets the timer again, for when midnight moved: the time zone changed.
    void restart();

private:
    void fire();

    platform::WallClock& clock_;
    std::function<platform::Calendar()> calendar_;
    std::function<void()> dayChanged_;
    std::unique_ptr<platform::WallClockTimer> timer_;
};

} // namespace orvo::app
