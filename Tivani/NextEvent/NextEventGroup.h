#pragma once

#include "Tivani/NextEvent/NextEvent.h"

#include "RoridoDizi/Calendars/CalendarModel.h"

#include <optional>
#include <vector>

namespace orvo::app {

class WorkspaceServiceProviding;

// Several events that start together, as one: the first with a link when they share a title;
// otherwise a group event with an empty id titled "2 events", ending with the latest of them,
// in their common colour, else the default calendar's when one of them is in it, else the
// accent colour.
std::optional<core::EventModel>
makeEventsGroup(NextEventType type, const std::vector<core::EventModel>& events,
                const std::optional<core::CalendarModel>& defaultCalendar,
                const WorkspaceServiceProviding& workspace);

} // namespace orvo::app
