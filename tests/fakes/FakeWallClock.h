#pragma once

#include "platform/timers/WallClockTimer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvo::test {

// A wall clock that moves only when the test says so. Timers whose deadline the clock reaches
// fire in deadline order, as the system's would when the computer wakes. A timer may outlive
// the clock (code under test may let go of its timers late); it then does nothing.
class FakeWallClock final : public platform::WallClock {
public:
    explicit FakeWallClock(platform::Date now) : state_(std::make_shared<State>()) { state_->now = now; }

    platform::Date now() const override { return state_->now; }

    std::unique_ptr<platform::WallClockTimer> makeTimer() override { return std::make_unique<Timer>(state_); }

    // Sets the clock, as a sleep or a clock change would, and fires what has come due.
    void set(platform::Date now) {
        state_->now = now;
        for (;;) {
            auto& pending = state_->pending;
            auto due = std::min_element(pending.begin(), pending.end(), [](const Timer* a, const Timer* b) {
                return a->deadline < b->deadline;
            });
            if (due == pending.end() || (*due)->deadline > state_->now)
                return;
            Timer* timer = *due;
            pending.erase(due);
            auto fired = std::move(timer->fired);
            timer->fired = nullptr;
            if (fired)
                fired();
        }
    }
    void advance(double seconds) { set(state_->now.addingSeconds(seconds)); }

    std::size_t pendingTimers() const { return state_->pending.size(); }

private:
    struct Timer;
    struct State {
        platform::Date now;
        std::vector<Timer*> pending;
    };

    struct Timer final : platform::WallClockTimer {
        explicit Timer(const std::shared_ptr<State>& owner) : clock(owner) {}
        ~Timer() override { cancel(); }
        void start(platform::Date at, std::function<void()> callback) override {
            cancel();
            deadline = at;
            fired = std::move(callback);
            if (auto state = clock.lock())
                state->pending.push_back(this);
        }
        void cancel() override {
            if (auto state = clock.lock())
                std::erase(state->pending, this);
            fired = nullptr;
        }
        std::weak_ptr<State> clock;
        platform::Date deadline;
        std::function<void()> fired;
    };

    std::shared_ptr<State> state_;
};

} // namespace orvo::test
