#pragma once

#include "platform/statusitems/ClickPoint.h"
#include "platform/statusitems/StatusItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orvo::platform {

enum class StatusItemBackend { statusNotifier, trayIcon, none };

// The door to the desktop's tray: follows the tray's watcher on the bus for the life of the
// process, since a panel often puts it there only after the application has started, takes it
// away when it restarts, and makes items for whichever tray there is.
//
// Main thread only.
class StatusItemLayer : public QObject {
    Q_OBJECT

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
    explicit StatusItemLayer(QString iconName, Environment environment = systemEnvironment(),
                             QObject* parent = nullptr);
    ~StatusItemLayer() override;

    // The tray there is now.
    StatusItemBackend backend() const { return backend_; }
    bool isAvailable() const { return backend_ != StatusItemBackend::none; }
    // One line for the start-up log: which tray was found.
    QString describeBackend() const;

    // A hidden item named `id`. While there is no tray at all it is a notifier item that
    // announces itself once a watcher appears. Null only when the session bus is unreachable
    // and there is no tray.
    std::unique_ptr<StatusItem> makeItem(const QString& id);

Q_SIGNALS:
    void backendChanged(orvo::platform::StatusItemBackend backend);

private:
    void watcherOwnerChanged(const QString& newOwner);
    StatusItemBackend currentBackend() const;
    std::unique_ptr<StatusItem> makeNotifierItem(const QString& id);

    QString iconName_;
    Environment environment_;
    QString watchConnectionName_;
    QDBusConnection watchConnection_;
    QDBusServiceWatcher trayWatcher_;
    bool watcherPresent_ = false;
    StatusItemBackend backend_ = StatusItemBackend::none;
    int itemCount_ = 0;
};

} // namespace orvo::platform
