#pragma once

#include "platform/foundation/Date.h"

#include <functional>
#include <memory>

namespace orvo::platform {

// A one-shot timer set on a wall-clock deadline rather than after an elapsed time: time the
// computer spends asleep counts towards it, and a change of the system clock moves it.
// Fires on the thread that started it, through that thread's event loop.
class WallClockTimer {
public:
    virtual ~WallClockTimer() = default;
    // Replaces any pending deadline. A deadline already past fires from the event loop,
    // never inside this call.
    virtual void start(Date deadline, std::function<void()> fired) = 0;
    virtual void cancel() = 0;
};

// Where wall-clock time and timers come from, so that schedulers built on them can be
// tested with a fake clock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual Date now() const = 0;
    virtual std::unique_ptr<WallClockTimer> makeTimer() = 0;
};

// The system clock, with timers on timerfd (CLOCK_REALTIME).
class SystemWallClock final : public WallClock {
public:
    Date now() const override { return Date::now(); }
    std::unique_ptr<WallClockTimer> makeTimer() override;

    static SystemWallClock& shared();
};

} // namespace orvo::platform
