#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// The panes of the settings window, in their order, each with the identifier the window
// remembers it by ("orvo.settings.lastPane").
enum class SettingsTab { general = 0, appearance, calendars, keyboard, accounts, about };

inline constexpr std::array<SettingsTab, 6> kAllSettingsTabs = {
    SettingsTab::general,  SettingsTab::appearance, SettingsTab::calendars,
    SettingsTab::keyboard, SettingsTab::accounts,   SettingsTab::about};

inline QString paneID(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("general");
    case SettingsTab::appearance:
        return QStringLiteral("appearance");
    case SettingsTab::calendars:
        return QStringLiteral("calendars");
    case SettingsTab::keyboard:
        return QStringLiteral("keyboard");
    case SettingsTab::accounts:
        return QStringLiteral("accounts");
    case SettingsTab::about:
        return QStringLiteral("about");
    }
    return {};
}

inline std::optional<SettingsTab> settingsTabFromPaneID(const QString& id) {
    for (const SettingsTab tab : kAllSettingsTabs)
        if (paneID(tab) == id)
            return tab;
    return std::nullopt;
}

inline std::optional<SettingsTab> settingsTabFromRaw(int raw) {
    if (raw < 0 || raw >= static_cast<int>(kAllSettingsTabs.size()))
        return std::nullopt;
    return kAllSettingsTabs[static_cast<std::size_t>(raw)];
}

} // namespace orvo::app
