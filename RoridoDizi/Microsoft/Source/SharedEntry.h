#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "platform/foundation/Date.h"

#include <vector>

namespace orvo::core {

// The last result kept for one shared calendar: what it was loaded for, when, and what came.
struct SharedEntry {
    GraphSyncWindow window;
    // The calendar as it was when the load began; a calendar whose fields changed since
    // misses the entry.
    GraphCalendar calendar;
    // The distant past once the caches were dropped: the entry may still stand in after a
    // failure, never again as a fresh result.
    platform::Date fetchedAt;
    // As Graph or the calendar's delta sync returned them; compared to tell a change.
    std::vector<GraphEvent> raw;
    std::vector<EventModel> items;
    // The windowed load stopped at its limit; never set for a delta result.
    bool truncated = false;

    friend bool operator==(const SharedEntry&, const SharedEntry&) = default;
};

} // namespace orvo::core
