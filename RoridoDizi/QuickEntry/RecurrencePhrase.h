#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/TextRange.h"

#include <vector>

namespace orvo::core {

// A repeat phrase found in a typed title ("every other week for 10 times"): its rule, the
// end included, and the stretch of the text it took (always one range, in UTF-16 units).
struct RecurrencePhrase {
    EventRecurrence recurrence;
    std::vector<platform::TextRange> ranges;

    friend bool operator==(const RecurrencePhrase&, const RecurrencePhrase&) = default;
};

} // namespace orvo::core
