#pragma once

#include "OrvoKit/Desktop/OrvoColorScheme.h"
#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Foundation/RawValue.h"
#include "OrvoKit/Texts/OrvoLanguage.h"

#include <optional>

namespace orvo::kit {

// The user's choice of look: light, dark, or whatever the desktop prefers.
enum class OrvoAppearance { light, dark, system };

template <> struct RawValueTable<OrvoAppearance> {
    static constexpr std::array entries{
        RawEntry<OrvoAppearance>{OrvoAppearance::light, u"light"},
        RawEntry<OrvoAppearance>{OrvoAppearance::dark, u"dark"},
        RawEntry<OrvoAppearance>{OrvoAppearance::system, u"system"},
    };
};

// The appearance as a stored preference, and applying it to the application.
class OrvoAppearancePreference {
public:
    OrvoAppearancePreference() = delete;

    static QString defaultsKey() { return QStringLiteral("orvo.appearance"); }
    // What nothing, or nothing valid, stored means.
    static constexpr OrvoAppearance fallback = OrvoAppearance::system;

    // The scheme the application is forced to; none for `system`.
    static std::optional<OrvoColorScheme> scheme(OrvoAppearance appearance);
    static QString title(OrvoAppearance appearance, OrvoLanguage language);

    static OrvoAppearance stored(const OrvoPreferences& preferences);
    static void store(OrvoAppearance appearance, OrvoPreferences& preferences);
    static void apply(OrvoAppearance appearance);
    static void applyStored(const OrvoPreferences& preferences);
};

} // namespace orvo::kit
