/*
 * Passes each login item request straight to the autostart entry it holds.
 */
#include "Tivani/Services/AutostartLoginItem.h"

namespace orvo::app {

AutostartLoginItem::AutostartLoginItem(platform::AutostartEntry entry) : entry_(std::move(entry)) {}

bool AutostartLoginItem::isEnabled() const {
    return entry_.isEnabled();
}

void AutostartLoginItem::registerService() {
    entry_.install();
}

void AutostartLoginItem::unregisterService() {
    entry_.remove();
}

QCoro::Task<void> AutostartLoginItem::unregisterAsync() {
    // Nothing is awaited here, so the removal is complete when the call returns.
    entry_.remove();
    co_return;
}

} // namespace orvo::app
