/*
 * Brings a cancelled observer's removal to the main thread, so the observer list needs no lock.
 */
#include "RoridoDizi/ChangeBroadcaster.h"

#include "platform/async/RunAfterCurrentWork.h"

namespace orvo::core::detail {

void runOnMainThread(std::function<void()> work) {
    if (platform::isMainThread())
        work();
    else
        platform::runAfterCurrentWork(std::move(work));
}

} // namespace orvo::core::detail
