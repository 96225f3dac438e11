#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <vector>

namespace orvo::core {

// What one load of a shared calendar yields: its events in the window, and whether the load
// stopped at its event limit before the end of the window.
struct SharedResult {
    std::vector<EventModel> items;
    bool truncated = false;

    friend bool operator==(const SharedResult&, const SharedResult&) = default;
};

} // namespace orvo::core
