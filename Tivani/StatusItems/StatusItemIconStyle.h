#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// The date item's icon: a calendar glyph, the framed day number, or the weekday over the day
// number; stored by its raw value under "status_item_icon_style".
enum class StatusItemIconStyle { calendar, date, dayOfWeek };

inline constexpr std::array<StatusItemIconStyle, 3> kAllStatusItemIconStyles = {
    StatusItemIconStyle::calendar, StatusItemIconStyle::date, StatusItemIconStyle::dayOfWeek};

inline QString rawValue(StatusItemIconStyle value) {
    switch (value) {
    case StatusItemIconStyle::calendar:
        return QStringLiteral("calendar");
    case StatusItemIconStyle::date:
        return QStringLiteral("date");
    case StatusItemIconStyle::dayOfWeek:
        return QStringLiteral("dayOfWeek");
    }
    return {};
}

// Exact comparison: a text that differs in letter case names no value.
inline std::optional<StatusItemIconStyle> statusItemIconStyleFromRaw(const QString& raw) {
    for (const auto value : kAllStatusItemIconStyles) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace orvo::app
