#include "platform/calendarstore/ParseLifeline.h"

namespace orvo::platform::calendarstore {

void ParseLifeline::stop() {
    {
        // Under the waits' lock, so that a wait that just found nothing ready does not miss it.
        std::lock_guard lock(progressMutex_);
        stopping_ = true;
    }
    progress_.notify_all();
}

void ParseLifeline::storeGone() {
    std::lock_guard lock(storeMutex_);
    storeGone_ = true;
}

bool ParseLifeline::handOver(const std::function<void()>& takeIn) {
    std::lock_guard lock(storeMutex_);
    if (storeGone_)
        return false;
    takeIn();
    return true;
}

void ParseLifeline::resultReady() {
    // Passing through the waits' lock orders the result before a wait's next look: a wait
    // that looked just before it was set is already waiting, and is woken.
    { std::lock_guard lock(progressMutex_); }
    progress_.notify_all();
}

} // namespace orvo::platform::calendarstore
