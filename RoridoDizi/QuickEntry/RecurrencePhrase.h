#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/TextRange.h"

#include <vector>

namespace orvo::core {

// A repeat phrase found in a typed title ("every other week for 10 times"): its rule, the
// end included, and the stretches of the text it took, in UTF-16 units: one range, or two
// when a clock time stands between the phrase and its ending ("every monday at 9 until
// 1/15/27"), so that the time stays for the title to read.
struct RecurrencePhrase {
    EventRecurrence recurrence;
    std::vector<platform::TextRange> ranges;

    friend bool operator==(const RecurrencePhrase&, const RecurrencePhrase&) = default;
};

} // namespace orvo::core
