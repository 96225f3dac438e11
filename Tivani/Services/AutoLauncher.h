#pragma once

#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "platform/rx/BehaviorRelay.h"

#include <memory>
#include <optional>

namespace orvo::app {

// The login item and the launch agent as switches. Built once at start-up, it reads the
// login item from the system and restores the launch agent from the stored choice
// (`launchAgentEnabled`): registering or withdrawing it when the system differs. Registration
// errors never reach the caller: they are written to the log (not in test runs) and the switch
// settles on the state the system reports.
class AutoLauncher final : public AutoLaunching {
public:
    // The store outlives the auto-launcher.
    AutoLauncher(std::shared_ptr<LaunchServiceProviding> launchServices,
                 LocalStorageProvider& localStorage);

    bool isLoginItemEnabled() override;
    void setLoginItemEnabled(bool enabled) override;
    bool isLaunchAgentEnabled() override;
    void setLaunchAgentEnabled(bool enabled) override;
    void syncStatus() override;

    platform::rx::Observable<bool> loginItemEnabledChanges() const override;
    platform::rx::Observable<bool> launchAgentEnabledChanges() const override;

private:
    // One switch: its value, read from the system on first use, and the guard that keeps
    // the correction written back from starting another registration.
    struct Switch {
        std::optional<bool> value;
        bool toggleLocked = false;
        platform::rx::BehaviorRelay<bool> changes{false};
    };

    bool read(Switch& entry, LaunchService& service);
    // Stores the value and tells observers; answers the value it replaced.
    bool store(Switch& entry, LaunchService& service, bool value);
    // Asks the system for the state and answers the state it really is in.
    static bool registration(bool requested, LaunchService& service);

    std::shared_ptr<LaunchServiceProviding> launchServices_;
    LocalStorageProvider& localStorage_;
    Switch loginItem_;
    Switch launchAgent_;
};

} // namespace orvo::app
