#pragma once

namespace orvo::app {

// The switch of the daily update check. Main thread only.
class AutomaticUpdateChecking {
public:
    virtual ~AutomaticUpdateChecking() = default;

    // False where this copy cannot check at all; the switch is then not offered.
    virtual bool canCheckAutomatically() const = 0;
    // Off, and left off, where it cannot check.
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
};

} // namespace orvo::app
