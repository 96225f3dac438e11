#pragma once

#include <QVariant>

#include <optional>

namespace orvo::kit {

// The desktop's colour-scheme preference, with the values the freedesktop appearance
// setting uses on the wire.
enum class OrvoColorScheme { noPreference = 0, dark = 1, light = 2 };

class OrvoDesktopValues {
public:
    OrvoDesktopValues() = delete;

    // "org.freedesktop.appearance" "color-scheme": 1 dark, 2 light; 0, any other number and
    // any other type mean no preference. Nested D-Bus variants are unwrapped first.
    static OrvoColorScheme colorScheme(const QVariant& portalValue);
    // "org.gnome.desktop.interface" "enable-animations": a Boolean, or nothing.
    static std::optional<bool> enableAnimations(const QVariant& portalValue);

    // Portals answer Read with the value inside one or two variants.
    static QVariant unwrapped(QVariant value);
};

} // namespace orvo::kit
