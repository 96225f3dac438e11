#pragma once

#include "Tivani/Services/LaunchServiceProviding.h"

#include <QString>

#include <functional>
#include <memory>

namespace orvo::app {

class LaunchServiceProvider final : public LaunchServiceProviding {
public:
    using Terminator = std::function<void()>;

    // The name under which the launcher is registered, whatever the mechanism.
    static constexpr const char* launchAgentPlistName = "com.mavelin.orvo.agenda.launcher.plist";
    // The launcher's program, installed beside the application's.
    static constexpr const char* launcherProgramName = "orvo-agenda-launcher";

    // Without a terminator, quitting asks the application's event loop to end.
    LaunchServiceProvider(std::shared_ptr<LaunchService> loginItem,
                          std::shared_ptr<LaunchService> launchAgent, Terminator terminator = {});

    // The application's instance: its own program as the desktop's autostart entry, the
    // launcher beside it as a systemd user service, both under the user's configuration
    // folder, and the session bus's service manager.
    static std::shared_ptr<LaunchServiceProvider> make();
    // "com.mavelin.orvo.agenda.launcher.service": the agent's registration name as a unit.
    static QString launchAgentUnitName();

    LaunchService& loginItem() const override { return *loginItem_; }
    LaunchService& launchAgent() const override { return *launchAgent_; }
    void terminate() override;

private:
    std::shared_ptr<LaunchService> loginItem_;
    std::shared_ptr<LaunchService> launchAgent_;
    Terminator terminator_;
};

} // namespace orvo::app
