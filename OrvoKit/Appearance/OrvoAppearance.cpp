/*
 * Turns the user's choice of look into a stored string and into the scheme the application is
 * forced to. applyStored runs the whole path: the preference is read, mapped to a scheme and
 * handed to the one OrvoApplicationAppearance, where no scheme means following the desktop. store
 * only writes, so a caller that wants the new look at once must also call apply.
 */
#include "OrvoKit/Appearance/OrvoAppearance.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"

namespace orvo::kit {

std::optional<OrvoColorScheme> OrvoAppearancePreference::scheme(OrvoAppearance appearance) {
    switch (appearance) {
    case OrvoAppearance::light:
        return OrvoColorScheme::light;
    case OrvoAppearance::dark:
        return OrvoColorScheme::dark;
    case OrvoAppearance::system:
        return std::nullopt;
    }
    // Reached only by a number outside the enumeration, which then counts as system.
    return std::nullopt;
}

QString OrvoAppearancePreference::title(OrvoAppearance appearance, OrvoLanguage language) {
    switch (appearance) {
    case OrvoAppearance::light:
        return OrvoKitStrings::text(OrvoKitText::appearanceLight, language);
    case OrvoAppearance::dark:
        return OrvoKitStrings::text(OrvoKitText::appearanceDark, language);
    case OrvoAppearance::system:
        return OrvoKitStrings::text(OrvoKitText::appearanceSystem, language);
    }
    return {};
}

OrvoAppearance OrvoAppearancePreference::stored(const OrvoPreferences& preferences) {
    const QVariant value = preferences.value(defaultsKey());
    // The type is checked, not converted: a stored number means the fallback, although QVariant
    // could turn it into text.
    if (value.metaType() != QMetaType::fromType<QString>())
        return fallback;
    return fromRaw<OrvoAppearance>(value.toString()).value_or(fallback);
}

void OrvoAppearancePreference::store(OrvoAppearance appearance, OrvoPreferences& preferences) {
    preferences.setValue(defaultsKey(), rawValue(appearance));
}

void OrvoAppearancePreference::apply(OrvoAppearance appearance) {
    OrvoApplicationAppearance::instance().setForcedScheme(scheme(appearance));
}

void OrvoAppearancePreference::applyStored(const OrvoPreferences& preferences) {
    apply(stored(preferences));
}

} // namespace orvo::kit
