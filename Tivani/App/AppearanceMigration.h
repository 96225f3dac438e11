#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "OrvoKit/Appearance/OrvoAppearance.h"

#include <optional>

namespace orvo::app {

// Carries the older appearance setting ("appearance_mode": 0 automatic, 1 light, 2 dark)
// over to the interface kit's "orvo.appearance", once: when the kit's key holds a value,
// nothing is done. The older key stays.
class AppearanceMigration {
public:
    static inline const QString olderKey = QStringLiteral("appearance_mode");

    AppearanceMigration() = delete;

    // The appearance written, or none.
    static std::optional<kit::OrvoAppearance> run(LocalStorage& storage);
};

} // namespace orvo::app
