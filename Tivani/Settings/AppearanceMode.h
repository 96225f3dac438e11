#pragma once

#include <optional>

namespace orvo::app {

// The look the settings once chose by number; stored as an integer under "appearance_mode".
// The appearance row of the kit keeps its own choice, so nothing reads this one; it is kept so
// that a stored value survives and reads back as it was written.
enum class AppearanceMode { automatic = 0, light = 1, dark = 2 };

constexpr int rawValue(AppearanceMode mode) {
    return static_cast<int>(mode);
}

constexpr std::optional<AppearanceMode> appearanceModeFromRaw(int raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<AppearanceMode>(raw);
}

} // namespace orvo::app
