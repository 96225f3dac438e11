#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// How the month grid marks days with events; stored by its raw value under
// "event_dots_style".
enum class EventDotsStyle { none, single_neutral, single_highlighted, multiple };

inline constexpr std::array<EventDotsStyle, 4> kAllEventDotsStyles = {
    EventDotsStyle::none, EventDotsStyle::single_neutral, EventDotsStyle::single_highlighted,
    EventDotsStyle::multiple};

inline QString rawValue(EventDotsStyle value) {
    switch (value) {
    case EventDotsStyle::none:
        return QStringLiteral("none");
    case EventDotsStyle::single_neutral:
        return QStringLiteral("single_neutral");
    case EventDotsStyle::single_highlighted:
        return QStringLiteral("single_highlighted");
    case EventDotsStyle::multiple:
        return QStringLiteral("multiple");
    }
    return {};
}

// Exact comparison: a text that differs in letter case names no value.
inline std::optional<EventDotsStyle> eventDotsStyleFromRaw(const QString& raw) {
    for (const auto value : kAllEventDotsStyles) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace orvo::app
