#pragma once

#include <QDBusConnection>

namespace orvo::app {

// Brings up the desktop widgets' program: the session bus starts it by its bus name when it
// is not running (its D-Bus service file names the program), and does nothing when it is.
class DesktopWidgetsLauncher {
public:
    DesktopWidgetsLauncher() = delete;

    // Returns at once; a failure is written to the log.
    static void activate(QDBusConnection bus = QDBusConnection::sessionBus());
};

} // namespace orvo::app
