#pragma once

#include "platform/async/Wakeup.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <utility>
#include <vector>

namespace orvo::test {

// Holds the calls of a fake until the test lets them go, so that a test decides the order in
// which operations finish without sleeping. Main thread only.
class FakeGate {
public:
    // Suspends while the gate is closed; goes straight through once it is open.
    static QCoro::Task<void> pass(std::shared_ptr<FakeGate> gate) {
        if (gate->open_)
            co_return;
        platform::Wakeup arrival;
        gate->waiting_.push_back(arrival.remote());
        co_await arrival.wait();
    }

    // Resumes the waiting calls inside this call, in the order they arrived; each runs on
    // until its next suspension before the next one goes.
    void open() {
        open_ = true;
        for (const auto& waiter : std::exchange(waiting_, {}))
            waiter.wake();
    }

    std::size_t waiting() const { return waiting_.size(); }

private:
    bool open_ = false;
    std::vector<platform::Wakeup::Remote> waiting_;
};

} // namespace orvo::test
