/*
 * Keeps a copy of the updater's flag for display and refreshes it from the updater after each
 * write or on request.
 */
#include "Tivani/Settings/AutomaticUpdatesModel.h"

#include "Tivani/Settings/AutomaticUpdateChecking.h"

namespace orvo::app {

std::optional<AutomaticUpdatesModel> AutomaticUpdatesModel::make(AutomaticUpdateChecking* updater) {
    // The null test must come first, since the second test calls the updater.
    if (updater == nullptr || !updater->canCheckAutomatically())
        return std::nullopt;
    return AutomaticUpdatesModel(*updater);
}

AutomaticUpdatesModel::AutomaticUpdatesModel(AutomaticUpdateChecking& updater)
    : updater_(&updater), isOn_(updater.automaticallyChecks()) {}

void AutomaticUpdatesModel::set(bool on) {
    updater_->setAutomaticallyChecks(on);
    // Reading back matters: if the updater keeps the flag off, set(true) leaves isOn_ false.
    reload();
}

void AutomaticUpdatesModel::reload() {
    isOn_ = updater_->automaticallyChecks();
}

} // namespace orvo::app
