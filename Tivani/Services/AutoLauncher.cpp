/*
 * Keeps two cached on/off switches in step with the system's registrations. A setter records the
 * requested value first, asks the system only if that differs from the previous value, then writes
 * back the state the system reports. The launch agent's outcome also goes to local storage, which
 * the constructor reads to restore it.
 */
#include "Tivani/Services/AutoLauncher.h"

#include "Tivani/BuildConfig.h"
#include "platform/foundation/Error.h"

#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(autoLaunchLog, "com.mavelin.orvo.agenda.autolaunch")

} // namespace

AutoLauncher::AutoLauncher(std::shared_ptr<LaunchServiceProviding> launchServices,
                           LocalStorageProvider& localStorage)
    : launchServices_(std::move(launchServices)), localStorage_(localStorage) {
    // Only caches the login item's state: the value equals what it is compared with.
    setLoginItemEnabled(launchServices_->loginItem().isEnabled());
    // Restores the stored choice when the system lost or kept a registration.
    setLaunchAgentEnabled(localStorage_.launchAgentEnabled.value());
}

// Asks the system only once; later outside changes are noticed through `syncStatus`.
bool AutoLauncher::read(Switch& entry, LaunchService& service) {
    if (!entry.value)
        entry.value = service.isEnabled();
    return *entry.value;
}

bool AutoLauncher::store(Switch& entry, LaunchService& service, bool value) {
    // Read before the overwrite, so on first use the setter compares the request with the system's
    // state. Observers are told even when the value is unchanged.
    const bool previous = read(entry, service);
    entry.value = value;
    entry.changes.accept(value);
    return previous;
}

bool AutoLauncher::registration(bool requested, LaunchService& service) {
    try {
        if (requested)
            service.registerService();
        else
            service.unregisterService();
    } catch (const Error& error) {
        if (!BuildConfig::isTesting())
            qCInfo(autoLaunchLog) << error.what();
    }
    // A registration waiting for the user's approval reads as not enabled.
    return service.isEnabled();
}

bool AutoLauncher::isLoginItemEnabled() {
    return read(loginItem_, launchServices_->loginItem());
}

void AutoLauncher::setLoginItemEnabled(bool enabled) {
    LaunchService& service = launchServices_->loginItem();
    // `store` runs before the lock is checked, so the corrected value is recorded even in the
    // nested call. If enabling fails, observers see true, then false, and the lock stops the false
    // from starting an unregistration.
    if (store(loginItem_, service, enabled) == enabled || loginItem_.toggleLocked)
        return;
    loginItem_.toggleLocked = true;
    setLoginItemEnabled(registration(enabled, service));
    loginItem_.toggleLocked = false;
}

bool AutoLauncher::isLaunchAgentEnabled() {
    return read(launchAgent_, launchServices_->launchAgent());
}

void AutoLauncher::setLaunchAgentEnabled(bool enabled) {
    LaunchService& service = launchServices_->launchAgent();
    if (store(launchAgent_, service, enabled) == enabled || launchAgent_.toggleLocked)
        return;
    launchAgent_.toggleLocked = true;
    const bool result = registration(enabled, service);
    setLaunchAgentEnabled(result);
    // A failed request to enable keeps the stored choice, so the next start tries again.
    if (!enabled || result)
        localStorage_.launchAgentEnabled.set(result);
    launchAgent_.toggleLocked = false;
}

// Goes through the setters, so a launch agent state that differs from the cached one also reaches
// the stored choice.
void AutoLauncher::syncStatus() {
    setLoginItemEnabled(launchServices_->loginItem().isEnabled());
    setLaunchAgentEnabled(launchServices_->launchAgent().isEnabled());
}

// A new subscriber first receives the current value, which the constructor has already set.
platform::rx::Observable<bool> AutoLauncher::loginItemEnabledChanges() const {
    return loginItem_.changes.asObservable();
}

platform::rx::Observable<bool> AutoLauncher::launchAgentEnabledChanges() const {
    return launchAgent_.changes.asObservable();
}

} // namespace orvo::app
