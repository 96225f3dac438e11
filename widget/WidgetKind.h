/*
 * Ties the widget kinds and sizes to the strings that stand for them in the widgets file, through
 * one table per enum. Both directions walk the same table, so a pair entered there serves writing
 * and reading alike.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace orvo::widget {

// The two widgets the program offers.
enum class WidgetKind { agenda, reminders };

// Saved widgets are matched by these strings: change one and the records that hold the old string
// are dropped on reading.
inline constexpr std::array<std::pair<WidgetKind, const char*>, 2> widgetKindRawValues{{
    {WidgetKind::agenda, "com.mavelin.orvo.agenda.widget.agenda"},
    {WidgetKind::reminders, "com.mavelin.orvo.agenda.widget.reminders"},
}};

inline QString rawValue(WidgetKind kind) {
    for (const auto& [value, raw] : widgetKindRawValues)
        if (value == kind)
            return QString::fromLatin1(raw);
    return {};
}

inline std::optional<WidgetKind> widgetKindFromRaw(const QString& raw) {
    for (const auto& [value, candidate] : widgetKindRawValues)
        if (raw == QLatin1String(candidate))
            return value;
    return std::nullopt;
}

// The sizes a widget comes in. Extra large is drawn as large.
enum class WidgetFamily { small, medium, large, extraLarge };

inline constexpr std::array<std::pair<WidgetFamily, const char*>, 4> widgetFamilyRawValues{{
    {WidgetFamily::small, "small"},
    {WidgetFamily::medium, "medium"},
    {WidgetFamily::large, "large"},
    {WidgetFamily::extraLarge, "extraLarge"},
}};

inline QString rawValue(WidgetFamily family) {
    for (const auto& [value, raw] : widgetFamilyRawValues)
        if (value == family)
            return QString::fromLatin1(raw);
    return {};
}

// The match is exact and case-sensitive: "large" gives a size, while "Large" or the empty text of
// a missing field gives none.
inline std::optional<WidgetFamily> widgetFamilyFromRaw(const QString& raw) {
    for (const auto& [value, candidate] : widgetFamilyRawValues)
        if (raw == QLatin1String(candidate))
            return value;
    return std::nullopt;
}

} // namespace orvo::widget
