/*
 * Earlier use is found at the first key that starts with no ignored prefix, matched
 * case-sensitively; an empty key list gives false.
 */
#include "Tivani/Onboarding/AgendaOnboarding.h"

#include <algorithm>

namespace orvo::app {

bool AgendaOnboarding::hasExistingPreferences(const QStringList& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) {
        return std::none_of(
            ignoredKeyPrefixes.begin(), ignoredKeyPrefixes.end(),
            [&key](const char* prefix) { return key.startsWith(QLatin1String(prefix)); });
    });
}

} // namespace orvo::app
