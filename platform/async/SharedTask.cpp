/*
 * Numbers shared tasks from 1 upwards with one atomic counter.
 */
#include "platform/async/SharedTask.h"

#include <atomic>

namespace orvo::platform::detail {

std::uint64_t nextSharedTaskId() {
    static std::atomic<std::uint64_t> lastId = 0;
    return ++lastId;
}

} // namespace orvo::platform::detail
