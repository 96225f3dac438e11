/*
 * Counts taps in a row, starting over after a long pause or a completed run.
 */
#include "OrvoKit/Family/OrvoSecretTaps.h"

namespace orvo::kit {

bool OrvoSecretTaps::tap(Clock::time_point at) {
    if (last_ && at - *last_ > maxGap)
        count_ = 0;
    last_ = at;
    ++count_;
    if (count_ >= required) {
        count_ = 0;
        return true;
    }
    return false;
}

} // namespace orvo::kit
