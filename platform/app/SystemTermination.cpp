#include "platform/app/SystemTermination.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <QCoreApplication>

namespace orvo::platform {

SystemTermination::SystemTermination(EndLoop endLoop) : endLoop_(std::move(endLoop)) {
    if (!endLoop_)
        endLoop_ = [] { QCoreApplication::exit(0); };
}

SystemTermination& SystemTermination::shared() {
    static SystemTermination termination;
    return termination;
}

void SystemTermination::begin() {
    assertMainThread();
    if (isUnderWay())
        return;
    cancellation_.cancel();
    // A cancelled question wakes its waiter after the current work; the loop ends after that,
    // so the waiter runs to its end rather than staying suspended for ever.
    runAfterCurrentWork([endLoop = endLoop_] { endLoop(); });
}

} // namespace orvo::platform
