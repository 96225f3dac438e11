#pragma once

#include "platform/timers/WallClockTimer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvo::test {

// A wall clock that moves only when the test says so. Timers whose deadline the clock reaches
// fire in deadline order, as the system's would when the computer wakes.
class FakeWallClock final : public platform::WallClock {
public:
    explicit FakeWallClock(platform::Date now) : now_(now) {}

    platform::Date now() const override { return now_; }

    std::unique_ptr<platform::WallClockTimer> makeTimer() override {
        auto timer = std::make_unique<Timer>(*this);
        return timer;
    }

    // Sets the clock, as a sleep or a clock change would, and fires what has come due.
    void set(platform::Date now) {
        now_ = now;
        for (;;) {
            auto due = std::min_element(pending_.begin(), pending_.end(), [](const Timer* a, const Timer* b) {
                return a->deadline < b->deadline;
            });
            if (due == pending_.end() || (*due)->deadline > now_)
                return;
            Timer* timer = *due;
            pending_.erase(due);
            auto fired = std::move(timer->fired);
            timer->fired = nullptr;
            if (fired)
                fired();
        }
    }
    void advance(double seconds) { set(now_.addingSeconds(seconds)); }

    std::size_t pendingTimers() const { return pending_.size(); }

private:
    struct Timer final : platform::WallClockTimer {
        explicit Timer(FakeWallClock& owner) : clock(owner) {}
        ~Timer() override { cancel(); }
        void start(platform::Date at, std::function<void()> callback) override {
            cancel();
            deadline = at;
            fired = std::move(callback);
            clock.pending_.push_back(this);
        }
        void cancel() override {
            std::erase(clock.pending_, this);
            fired = nullptr;
        }
        FakeWallClock& clock;
        platform::Date deadline;
        std::function<void()> fired;
    };

    platform::Date now_;
    std::vector<Timer*> pending_;
};

} // namespace orvo::test
