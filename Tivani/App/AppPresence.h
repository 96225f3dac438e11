#pragma once

#include "Tivani/Preferences/LocalStorage.h"

namespace orvo::app {

// Where the application lives: in the taskbar with its agenda window, or in the tray alone.
// One Boolean preference; the activation policy that follows from it is the application's
// own state (a desktop has no per-application policy to set).
class AppPresence {
public:
    enum class Policy { regular, accessory };

    static inline const QString showInDockKey = QStringLiteral("orvo.showInDock");

    AppPresence() = delete;

    // The stored choice when it is a Boolean; true (the taskbar) otherwise.
    static bool showInDock(const LocalStorage& storage);
    // At start-up and when the agenda window closes.
    static Policy plainPolicy(bool showInDock) {
        return showInDock ? Policy::regular : Policy::accessory;
    }
    // After the choice changed: the tray alone only while no agenda window is on screen.
    static Policy windowAwarePolicy(bool showInDock, bool agendaWindowVisible) {
        return !agendaWindowVisible && !showInDock ? Policy::accessory : Policy::regular;
    }
};

} // namespace orvo::app
