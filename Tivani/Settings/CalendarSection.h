#pragma once

#include "RoridoDizi/Calendars/CalendarAccount.h"
#include "RoridoDizi/Calendars/CalendarModel.h"

#include <vector>

namespace orvo::app {

// One account with its calendars, as every calendar picker and list shows them.
struct CalendarSection {
    core::CalendarAccount account;
    std::vector<core::CalendarModel> calendars;

    friend bool operator==(const CalendarSection&, const CalendarSection&) = default;
};

// One section per account (title and address both tell accounts apart), ordered by
// lower-cased title with the "Others" account last; calendars by lower-cased title. Equal
// keys keep the input's order, so every picker shows the same order.
std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars);

} // namespace orvo::app
