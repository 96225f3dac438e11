#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"

#include <algorithm>
#include <vector>

namespace orvo::app {

// One part of the summary strip: the distinct calendar colours of its rows and their number.
struct EventListSummaryItem {
    // Each colour once, in the order the rows show them.
    std::vector<core::CalendarColor> colors;
    int count = 0;

    void add(const core::CalendarColor& color) {
        if (std::find(colors.begin(), colors.end(), color) == colors.end())
            colors.push_back(color);
        ++count;
    }

    // Colours compare as sets.
    friend bool operator==(const EventListSummaryItem& a, const EventListSummaryItem& b) {
        return a.count == b.count && a.colors.size() == b.colors.size() &&
               std::all_of(a.colors.begin(), a.colors.end(), [&b](const auto& color) {
                   return std::find(b.colors.begin(), b.colors.end(), color) != b.colors.end();
               });
    }
};

// The selected day in three counts: overdue reminders, all-day items, the day's remaining rows.
struct EventListSummary {
    EventListSummaryItem overdue;
    EventListSummaryItem allday;
    EventListSummaryItem today;

    friend bool operator==(const EventListSummary&, const EventListSummary&) = default;
};

} // namespace orvo::app
