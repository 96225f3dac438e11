/*
 * Keeps the number of running writes in a relay: each Write raises it when made and lowers it when
 * destroyed, and finished() watches it for zero against a time limit.
 */
#include "Tivani/CalendarService/WritesInFlight.h"

#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Take.h"
#include "platform/rx/Timer.h"

#include <utility>

namespace orvo::app {

namespace rx = platform::rx;

WritesInFlight::Write::Write(rx::BehaviorRelay<int> count) : count_(std::move(count)) {
    count_->accept(count_->value() + 1);
}

WritesInFlight::Write::~Write() {
    if (count_)
        count_->accept(count_->value() - 1);
}

// Empties the source, so that its destructor does not lower the count a second time.
WritesInFlight::Write::Write(Write&& other) noexcept : count_(std::exchange(other.count_, {})) {}

rx::Single<bool> WritesInFlight::finished(rx::Duration limit, rx::SchedulerPtr scheduler) const {
    rx::Observable<bool> idle =
        count_ | rx::filter([](int running) { return running == 0; }) | rx::mapTo(true);
    rx::Observable<bool> timedOut = rx::timer(limit, std::move(scheduler)) | rx::mapTo(false);
    // Whichever stream speaks first gives the Single its one value; take(1) drops the other.
    return rx::Single<bool>::fromObservable(rx::merge(idle, timedOut) | rx::take(1));
}

} // namespace orvo::app
