#pragma once

#include "platform/statusitems/ClickPoint.h"
#include "platform/statusitems/StatusItem.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace orvo::platform {

enum class StatusItemBackend { statusNotifier, trayIcon, none };

// The door to the desktop's tray: finds out once which kind of tray the desktop has and makes
// items for it.
class StatusItemLayer {
public:
    struct Environment {
        // A new connection to the session bus under the given name; every item gets its own.
        std::function<QDBusConnection(const QString& name)> connectToBus;
        // Whether a tray outside the bus protocol exists (QSystemTrayIcon's answer).
        std::function<bool()> trayIconAvailable;
        PointerSceneSource pointerScene;
    };

    static Environment systemEnvironment();

    // `iconName` is the application's icon in the icon theme, shown where a host wants one.
    explicit StatusItemLayer(QString iconName, Environment environment = systemEnvironment());

    StatusItemBackend backend() const { return backend_; }
    bool isAvailable() const { return backend_ != StatusItemBackend::none; }
    // One line for the start-up log: which tray was found.
    QString describeBackend() const;

    // A hidden item named `id`; null when no tray is available.
    std::unique_ptr<StatusItem> makeItem(const QString& id);

private:
    StatusItemBackend findBackend() const;

    QString iconName_;
    Environment environment_;
    StatusItemBackend backend_;
    int itemCount_ = 0;
};

} // namespace orvo::platform
