#pragma once

#include "Tivani/Services/LaunchService.h"
#include "platform/launch/SystemdUserManager.h"
#include "platform/launch/SystemdUserUnit.h"

#include <memory>

namespace orvo::app {

// The launcher as a launch agent: a systemd user service of the graphical session. Its unit
// is registered on disk for every later session and, at once, started in the running one
// (where it watches the application and starts it again after it ends); withdrawing it
// stops that copy and removes the unit. The running manager is told after the files have
// changed; when it cannot be reached the files still hold for the next session.
class SystemdLaunchAgent final : public LaunchService {
public:
    SystemdLaunchAgent(platform::SystemdUserUnit unit,
                       std::shared_ptr<platform::SystemdUserManager> manager);

    bool isEnabled() const override;
    void registerService() override;
    void unregisterService() override;
    // Throws when the running manager could not stop the launcher.
    QCoro::Task<void> unregisterAsync() override;

private:
    platform::SystemdUserUnit unit_;
    std::shared_ptr<platform::SystemdUserManager> manager_;
};

} // namespace orvo::app
