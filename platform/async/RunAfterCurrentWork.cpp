/*
 * Suspends the coroutine on a wakeup of its own, which is asked to fire later before the wait
 * begins.
 */
#include "platform/async/RunAfterCurrentWork.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/Wakeup.h"

namespace orvo::platform {

QCoro::Task<void> afterCurrentWork() {
    assertMainThread();
    Wakeup wakeup;
    wakeup.wakeLater();
    co_await wakeup.wait();
}

} // namespace orvo::platform
