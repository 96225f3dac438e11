#pragma once

namespace orvo::app {

// The stored choice to have the launcher start with the session ("launch_agent_enabled",
// false when nothing is stored), from which every start restores the registration.
class LaunchAgentPreference {
public:
    virtual ~LaunchAgentPreference() = default;
    virtual bool launchAgentEnabled() const = 0;
    virtual void setLaunchAgentEnabled(bool enabled) = 0;
};

} // namespace orvo::app
