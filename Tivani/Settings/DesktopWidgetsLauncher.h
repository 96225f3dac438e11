#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace orvo::app {

// Brings up the desktop widgets' gallery. A running widget program is asked to show it (the
// desktop's application interface); otherwise the session bus starts the program by its bus
// name (its D-Bus service file names it), and the program shows the gallery as it starts.
// Where no service file names it (a build run from its folder on the desktop's own bus) or
// the bus cannot start it, the widget program beside this one is started directly.
class DesktopWidgetsLauncher {
public:
    // Starts a program by absolute path, without arguments and never through a shell; true
    // when it started.
    using Start = std::function<bool(const QString& program)>;

    DesktopWidgetsLauncher() = delete;

    // Returns at once; a failure is written to the log.
    static void activate(QDBusConnection bus = QDBusConnection::sessionBus(),
                         QString program = siblingProgram(), Start start = detached());

    // "<folder of this program>/orvo-agenda-widget": installed and built programs sit side by
    // side.
    static QString siblingProgram();
    static Start detached();
};

} // namespace orvo::app
