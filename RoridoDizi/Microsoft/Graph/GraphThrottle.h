#pragma once

#include <chrono>

namespace orvo::core {

// The statuses with which Graph asks a client to slow down, and the pause that callers who
// pace themselves keep after such a failure.
struct GraphThrottle {
    GraphThrottle() = delete;

    static constexpr std::chrono::seconds backoff{60};

    // 429, 503 and 504.
    static constexpr bool isThrottling(int status) {
        return status == 429 || status == 503 || status == 504;
    }
};

} // namespace orvo::core
