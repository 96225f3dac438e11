/*
 * Runs a non-empty action on the caller's thread before schedule() returns, so the Disposable has
 * nothing to cancel.
 */
#include "platform/rx/ImmediateScheduler.h"

namespace orvo::platform::rx {

std::shared_ptr<ImmediateScheduler> ImmediateScheduler::instance() {
    static const auto shared = std::make_shared<ImmediateScheduler>();
    return shared;
}

Disposable ImmediateScheduler::schedule(Action action) {
    if (action)
        action();
    return Disposable();
}

} // namespace orvo::platform::rx
