#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// The view the agenda window opens in when the popover shows a date there; stored by its raw
// value under "calendar_app_view_mode".
enum class CalendarViewMode { month, week, day };

inline constexpr std::array<CalendarViewMode, 3> kAllCalendarViewModes = {
    CalendarViewMode::month, CalendarViewMode::week, CalendarViewMode::day};

inline QString rawValue(CalendarViewMode value) {
    switch (value) {
    case CalendarViewMode::month:
        return QStringLiteral("month");
    case CalendarViewMode::week:
        return QStringLiteral("week");
    case CalendarViewMode::day:
        return QStringLiteral("day");
    }
    return {};
}

// Exact comparison: a text that differs in letter case names no value.
inline std::optional<CalendarViewMode> calendarViewModeFromRaw(const QString& raw) {
    for (const auto value : kAllCalendarViewModes) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace orvo::app
