#include "Tivani/App/AppearanceMigration.h"

namespace orvo::app {

std::optional<kit::OrvoAppearance> AppearanceMigration::run(LocalStorage& storage) {
    const QString kitKey = kit::OrvoAppearancePreference::defaultsKey();
    // A number stored there reads as text too, and counts as a choice already made.
    switch (storage.object(kitKey).typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return std::nullopt;
    default:
        break;
    }
    std::optional<kit::OrvoAppearance> migrated;
    switch (storage.integer(olderKey)) {
    case 1:
        migrated = kit::OrvoAppearance::light;
        break;
    case 2:
        migrated = kit::OrvoAppearance::dark;
        break;
    default:
        return std::nullopt;
    }
    storage.set(kit::rawValue(*migrated), kitKey);
    return migrated;
}

} // namespace orvo::app
