#pragma once

#include "RoridoDizi/QuickEntry/EventTitleMatches.h"
#include "platform/foundation/TextRange.h"

#include <vector>

namespace orvo::core {

// Everything one language parser found in one title. Each list keeps the order in which the
// parser wants its items used: the parser front takes the first item of each list for the
// result's fields, and the later ones only for highlighting.
struct EventTitleInstructions {
    // One matched stretch of the typed title (UTF-16 units) and what it means.
    template <typename Info> struct Item {
        platform::TextRange range;
        Info info;

        friend bool operator==(const Item&, const Item&) = default;
    };

    std::vector<Item<EventTitleDateMatch>> dates;
    std::vector<Item<EventTitleTimeMatch>> times;
    std::vector<Item<EventTitleRelativeStartMatch>> relativeStarts;
    std::vector<Item<EventTitleDurationMatch>> durations;
    std::vector<platform::TextRange> allDayRanges;
};

} // namespace orvo::core
