/*
 * Reads the taskbar-or-tray preference, treating a missing or non-Boolean value as a choice of the
 * taskbar.
 */
#include "Tivani/App/AppPresence.h"

namespace orvo::app {

bool AppPresence::showInDock(const LocalStorage& storage) {
    const QVariant stored = storage.object(showInDockKey);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    return true;
}

} // namespace orvo::app
