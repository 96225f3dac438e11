#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::core {

// Which source owns a calendar or an item: the local calendar store or the Microsoft 365
// account. Its raw value is also its stored form.
enum class CalendarSourceKind { eventKit, microsoft };

inline constexpr std::array<CalendarSourceKind, 2> kAllCalendarSourceKinds = {
    CalendarSourceKind::eventKit, CalendarSourceKind::microsoft};

QString rawValue(CalendarSourceKind kind);
std::optional<CalendarSourceKind> calendarSourceKindFromRaw(const QString& rawValue);

} // namespace orvo::core
