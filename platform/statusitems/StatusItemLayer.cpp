#include "platform/statusitems/StatusItemLayer.h"

#include "platform/statusitems/StatusNotifierStatusItem.h"
#include "platform/statusitems/TrayIconStatusItem.h"

#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

#include <utility>

namespace orvo::platform {

StatusItemLayer::Environment StatusItemLayer::systemEnvironment() {
    return {
        .connectToBus =
            [](const QString& name) {
                return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            },
        .trayIconAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
        .pointerScene = currentPointerScene,
    };
}

StatusItemLayer::StatusItemLayer(QString iconName, Environment environment)
    : iconName_(std::move(iconName)), environment_(std::move(environment)),
      backend_(findBackend()) {}

StatusItemBackend StatusItemLayer::findBackend() const {
    const QString probeName = QStringLiteral("orvo-status-items-probe");
    bool watcherFound = false;
    {
        const QDBusConnection probe = environment_.connectToBus(probeName);
        watcherFound =
            probe.isConnected() && probe.interface() != nullptr &&
            probe.interface()->isServiceRegistered(StatusNotifierStatusItem::watcherService);
    }
    QDBusConnection::disconnectFromBus(probeName);
    if (watcherFound)
        return StatusItemBackend::statusNotifier;
    if (environment_.trayIconAvailable())
        return StatusItemBackend::trayIcon;
    return StatusItemBackend::none;
}

QString StatusItemLayer::describeBackend() const {
    switch (backend_) {
    case StatusItemBackend::statusNotifier:
        return QStringLiteral("Status items: StatusNotifierItem over D-Bus");
    case StatusItemBackend::trayIcon:
        return QStringLiteral(
            "Status items: the system tray (no StatusNotifierWatcher on the bus)");
    case StatusItemBackend::none:
        break;
    }
    return QStringLiteral("Status items: none (no StatusNotifierWatcher and no system tray)");
}

std::unique_ptr<StatusItem> StatusItemLayer::makeItem(const QString& id) {
    switch (backend_) {
    case StatusItemBackend::statusNotifier: {
        const QString connectionName = QStringLiteral("orvo-status-item-%1").arg(++itemCount_);
        return std::make_unique<StatusNotifierStatusItem>(environment_.connectToBus(connectionName),
                                                          id, iconName_, environment_.pointerScene);
    }
    case StatusItemBackend::trayIcon:
        return std::make_unique<TrayIconStatusItem>(environment_.pointerScene);
    case StatusItemBackend::none:
        break;
    }
    return nullptr;
}

} // namespace orvo::platform
