/*
 * Joins the change stream to the release function through one subscription held by the bag.
 */
#include "Tivani/App/FreedMemoryRelease.h"

#include "platform/rx/Debounce.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/StartWith.h"

namespace orvo::app {

namespace rx = platform::rx;

FreedMemoryRelease::FreedMemoryRelease(rx::Observable<rx::Unit> changes, rx::SchedulerPtr timer,
                                       rx::ImmediateSchedulerPtr worker,
                                       std::function<void()> release) {
    // The initial unit starts a first quiet period without any change. Each later change restarts
    // it, and the release then runs on the worker.
    bag_.insert((changes | rx::startWith(rx::Unit()) | rx::debounce(settle, std::move(timer)) |
                 rx::observeOn(std::move(worker)))
                    .subscribe([release = std::move(release)](const rx::Unit&) { release(); }));
}

} // namespace orvo::app
