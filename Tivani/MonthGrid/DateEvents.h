#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"

#include <cstddef>
#include <vector>

namespace orvo::app {

// What the popover's event list shows, as the month grid hands it over: a day and its events
// in list order. `date` is the day's start; for search results and pending invitations, which
// belong to no single day, it is Date::distantPast().
struct DateEvents {
    platform::Date date;
    std::vector<core::EventModel> events;
    // How many search results or invitations there are when `events` holds only the nearest of
    // them; 0 when it holds them all.
    std::size_t total = 0;

    friend bool operator==(const DateEvents&, const DateEvents&) = default;
};

} // namespace orvo::app
