#pragma once

#include "Tivani/Controls/EventTitleHighlight.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/QuickEntry/EventTitleToken.h"
#include "platform/foundation/TextRange.h"

#include <QColor>

#include <optional>

namespace orvo::app {

// What a coloured stretch of an editor title is, each kind in its own system colour.
enum class TitleColor {
    date,              // blue
    time,              // orange
    duration,          // green
    allDay,            // purple
    unmatchedCalendar, // gray
    recurrence,        // pink
    teams,             // indigo
    email,             // teal
    place,             // brown
};

QColor titleColor(TitleColor kind);
// A token's colour; a calendar token takes the matched calendar's colour, gray without one.
QColor tokenColor(core::EventTitleTokenKind kind,
                  const std::optional<core::CalendarColor>& matchedCalendar);
EventTitleHighlight titleHighlight(platform::TextRange range, QColor color);

} // namespace orvo::app
