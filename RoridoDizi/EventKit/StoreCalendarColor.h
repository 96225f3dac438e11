#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"

#include <QString>

#include <optional>

namespace orvo::core {

// A calendar's colour from the local store's `color` text ("#RRGGBB" or "#RRGGBBAA"): always
// an sRGB value, alpha 1 when the text has none. A calendar without colour follows the
// desktop's accent; a text that cannot be read gives the fallback colour.
CalendarColor calendarColor(const std::optional<QString>& storeColor);

} // namespace orvo::core
