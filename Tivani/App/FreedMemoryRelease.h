#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <chrono>
#include <functional>

namespace orvo::app {

// When the calendars change, every view reads its period again and lets the old one go: on a
// large store tens of thousands of events at a time, freed on several threads. Once the reads
// have settled, what they freed is handed back to the system, so that the program idles at
// what it holds rather than at its peak. The start's reads are settled the same way.
class FreedMemoryRelease {
public:
    static constexpr std::chrono::seconds settle{5};

    FreedMemoryRelease(platform::rx::Observable<platform::rx::Unit> changes,
                       platform::rx::SchedulerPtr timer, platform::rx::ImmediateSchedulerPtr worker,
                       std::function<void()> release);

private:
    platform::rx::DisposeBag bag_;
};

} // namespace orvo::app
