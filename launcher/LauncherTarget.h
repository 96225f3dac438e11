#pragma once

#include <QString>

#include <optional>

namespace orvo::launcher {

// Which program the launcher may start. Only the application installed beside the launcher
// qualifies: no desktop entry and no search path is consulted, since any of them could name
// another program.
struct LauncherTarget {
    static constexpr const char* applicationProgramName = "orvo-calendar";

    // The canonical path of "orvo-calendar" in the launcher's folder, when it is a regular
    // file the user may run, owned by the user or by root, that neither the group nor others
    // may change; none otherwise.
    static std::optional<QString> hostApp(const QString& launcherFolder);
};

} // namespace orvo::launcher
