#pragma once

#include <QCoro/QCoroTask>

namespace orvo::app {

// One thing the system can start on the user's behalf: the application at login, or its
// launcher for the session. Registrations live in the system, not in this object.
class LaunchService {
public:
    virtual ~LaunchService() = default;

    // Registered, and the system will start it.
    virtual bool isEnabled() const = 0;
    // Both throw an `orvo::Error` when the system's registration did not change.
    virtual void registerService() = 0;
    virtual void unregisterService() = 0;
    // The same as unregisterService(), resuming once the system has let go of a running copy.
    virtual QCoro::Task<void> unregisterAsync() = 0;
};

} // namespace orvo::app
