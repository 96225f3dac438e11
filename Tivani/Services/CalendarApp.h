#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace orvo::app {

// The application in which the user opens an event: this application's own agenda window
// ("calendar"), or Notion Calendar, reached through its "cron:" links.
enum class CalendarApp { calendar, notion };

inline constexpr std::array<std::pair<CalendarApp, const char*>, 2> calendarAppRawValues{{
    {CalendarApp::calendar, "calendar"},
    {CalendarApp::notion, "notion"},
}};

// Any text that names no application chooses the calendar.
inline CalendarApp calendarAppFromStored(const QString& raw) {
    return raw == QLatin1String("notion") ? CalendarApp::notion : CalendarApp::calendar;
}

} // namespace orvo::app
