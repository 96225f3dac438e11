#pragma once

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Single.h"

#include <optional>

namespace orvo::app {

// Counts the writes that are running, so that quitting can wait for them. Main thread only.
class WritesInFlight {
public:
    // One write, counted from its making to its destruction.
    class Write {
    public:
        explicit Write(platform::rx::BehaviorRelay<int> count);
        ~Write();
        Write(Write&& other) noexcept;
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;
        Write& operator=(Write&&) = delete;

    private:
        std::optional<platform::rx::BehaviorRelay<int>> count_;
    };

    [[nodiscard]] Write begin() const { return Write(count_); }
    int count() const { return count_.value(); }

    // True as soon as no write runs (at once when none does), false once `limit` has passed
    // on the scheduler with writes still running.
    platform::rx::Single<bool> finished(platform::rx::Duration limit,
                                        platform::rx::SchedulerPtr scheduler) const;

private:
    platform::rx::BehaviorRelay<int> count_{0};
};

} // namespace orvo::app
