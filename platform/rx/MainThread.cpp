/*
 * Forwards the thread test and the queueing to the platform's async helpers, moving the work along
 * without copying it.
 */
#include "platform/rx/detail/MainThread.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <utility>

namespace orvo::platform::rx::detail {

bool onMainThread() { return orvo::platform::isMainThread(); }

void postToMainThread(std::function<void()> work) { runAfterCurrentWork(std::move(work)); }

} // namespace orvo::platform::rx::detail
