#pragma once

#include "platform/rx/Observable.h"

namespace orvo::app {

// The two ways the application can start with the session, as switches the settings show
// and set. Setting one registers or withdraws it with the system, then settles on what the
// system really did. Main thread only.
class AutoLaunching {
public:
    virtual ~AutoLaunching() = default;

    virtual bool isLoginItemEnabled() = 0;
    virtual void setLoginItemEnabled(bool enabled) = 0;
    virtual bool isLaunchAgentEnabled() = 0;
    virtual void setLaunchAgentEnabled(bool enabled) = 0;
    // Reads both registrations back from the system into the switches.
    virtual void syncStatus() = 0;

    // Each switch's value now, then after every write (also a write of the same value, and
    // the correction that follows a request the system did not follow).
    virtual platform::rx::Observable<bool> loginItemEnabledChanges() const = 0;
    virtual platform::rx::Observable<bool> launchAgentEnabledChanges() const = 0;
};

} // namespace orvo::app
