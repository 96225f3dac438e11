#pragma once

#include <cstdint>
#include <mutex>

namespace orvo::platform::rx {

// The gate of one observeOnMainNow subscription: how many of its events have been handed to
// the main thread and not yet delivered. The lock guards only that count and is never held
// while an event is delivered.
struct MainDelivery {
    std::mutex lock;
    std::int64_t pending = 0;
};

} // namespace orvo::platform::rx
