#pragma once

#include <QString>

namespace orvo::app {

// The places in the start-up where a screen or service that does not exist yet will be
// plugged in. Each one says so in the log, once per run.
class StartupHooks {
public:
    StartupHooks() = delete;

    static void sayOnce(const QString& message);
};

} // namespace orvo::app
