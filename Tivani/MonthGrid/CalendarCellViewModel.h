#pragma once

#include "Tivani/EventList/EventDotsStyle.h"
#include "Tivani/MonthGrid/CalendarCellPlugin.h"
#include "Tivani/MonthGrid/CellEvents.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"

#include <optional>
#include <vector>

namespace orvo::app {

// One day of the month grid. Equal values draw the same, so the grid drops a model equal to
// the previous one and a cell repaints only when something it shows changed.
struct CalendarCellViewModel {
    platform::Date date; // the start of the day
    bool inMonth = false;
    bool isToday = false;
    bool isSelected = false;
    bool isHovered = false;
    // The events touching the day (and, on today's cell, those of the next days the settings
    // ask for), in the grid's order.
    CellEvents events;
    bool isHoliday = false;
    EventDotsStyle dotsStyle = EventDotsStyle::multiple;
    platform::Calendar calendar;
    std::optional<AnyCalendarCellPlugin> plugin;

    // Today's accent wins over the selection, the selection over the hover.
    GridColor borderColor() const;
    // One colour per dot; never empty: a day without counted events keeps one clear dot, so
    // every row keeps its height.
    std::vector<GridColor> dots() const;

    friend bool operator==(const CalendarCellViewModel&, const CalendarCellViewModel&) = default;
};

} // namespace orvo::app
