#pragma once

namespace orvo::app {

// Where an event's menu opens: a row of the popover's list, the details popover's options
// button, or the next-event item (and rows of a list opened from it).
enum class ContextMenuSource { calendar, details, menubar };

} // namespace orvo::app
