#pragma once

#include <QStringList>

#include <array>

namespace orvo::app {

// What counts as earlier use of the application when deciding on the introduction: any
// preference key of the user's own, that is, one without one of these prefixes (keys that
// windows, the tray, the updater or the introduction itself write without the user).
class AgendaOnboarding {
public:
    AgendaOnboarding() = delete;

    static constexpr std::array<const char*, 10> ignoredKeyPrefixes{
        "NS",
        "Apple",
        "com.apple.",
        "AK",
        "SU",
        "orvo.globalShortcut.",
        "saved NSStatusItem",
        "orvo.onboarding",
        "WebKit",
        "NSStatusItem Preferred Position",
    };

    static bool hasExistingPreferences(const QStringList& keys);
};

} // namespace orvo::app
