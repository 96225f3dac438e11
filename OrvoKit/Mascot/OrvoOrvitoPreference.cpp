/*
 * Reads the visibility preference strictly by type: a stored string such as "false" is not
 * converted but gives the caller's default.
 */
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"

namespace orvo::kit {

bool OrvoOrvitoPreference::isVisible(const OrvoPreferences& preferences, bool defaultVisible) {
    const QVariant value = preferences.value(defaultsKey());
    if (value.metaType() != QMetaType::fromType<bool>())
        return defaultVisible;
    return value.toBool();
}

} // namespace orvo::kit
