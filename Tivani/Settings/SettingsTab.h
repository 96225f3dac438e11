#pragma once

#include <optional>

namespace orvo::app {

// The settings window's tabs, in their order; the raw value is the tab's index.
enum class SettingsTab { general = 0, appearance = 1, calendars = 2, keyboard = 3, accounts = 4, about = 5 };

inline std::optional<SettingsTab> settingsTabFromRaw(int raw) {
    if (raw < static_cast<int>(SettingsTab::general) || raw > static_cast<int>(SettingsTab::about))
        return std::nullopt;
    return static_cast<SettingsTab>(raw);
}

} // namespace orvo::app
