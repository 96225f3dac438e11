#pragma once

#include "Tivani/Services/LaunchService.h"

namespace orvo::app {

// What the application asks of the system's launch machinery.
class LaunchServiceProviding {
public:
    virtual ~LaunchServiceProviding() = default;

    // The application itself, started at login.
    virtual LaunchService& loginItem() const = 0;
    // The launcher, which keeps the application running through the session.
    virtual LaunchService& launchAgent() const = 0;
    // The one way to quit: withdraws the launch agent, so that it does not start the
    // application again, then ends the process. Returns at once. Main thread only.
    virtual void terminate() = 0;
};

} // namespace orvo::app
