#pragma once

#include <QString>

namespace orvo::app {

// What the start-up has to tell the log, each message once per run.
class StartupHooks {
public:
    StartupHooks() = delete;

    static void sayOnce(const QString& message);
};

} // namespace orvo::app
