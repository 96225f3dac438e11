#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// The date item's background: none, a rounded outline, or a filled shape the content is cut
// out of; stored by its raw value under "status_item_background_style".
enum class StatusItemBackgroundStyle { transparent, outline, opaque };

inline constexpr std::array<StatusItemBackgroundStyle, 3> kAllStatusItemBackgroundStyles = {
    StatusItemBackgroundStyle::transparent, StatusItemBackgroundStyle::outline,
    StatusItemBackgroundStyle::opaque};

inline QString rawValue(StatusItemBackgroundStyle value) {
    switch (value) {
    case StatusItemBackgroundStyle::transparent:
        return QStringLiteral("transparent");
    case StatusItemBackgroundStyle::outline:
        return QStringLiteral("outline");
    case StatusItemBackgroundStyle::opaque:
        return QStringLiteral("opaque");
    }
    return {};
}

// Exact comparison: a text that differs in letter case names no value.
inline std::optional<StatusItemBackgroundStyle>
statusItemBackgroundStyleFromRaw(const QString& raw) {
    for (const auto value : kAllStatusItemBackgroundStyles) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace orvo::app
