#pragma once

#include "platform/notifications/FreedesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace orvo::test {

// A notification server on a test bus: records what it is asked to show and lets the test
// play the user (a click, a button) or the server (closing a notification).
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // What the server was asked to show, under the id it answered with.
    struct Shown : platform::DesktopNotification {
        uint id = 0;
    };

    // Registers as "org.freedesktop.Notifications" on the connection's bus.
    explicit FakeNotificationServer(QDBusConnection connection,
                                    QStringList capabilities = {QStringLiteral("actions"),
                                                                QStringLiteral("body")});
    ~FakeNotificationServer() override;

    bool isRegistered() const { return registered_; }
    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<uint>& closeRequests() const { return closeRequests_; }
    // From the next Notify on, answers with a D-Bus error.
    void refuseNotifications() { refusing_ = true; }

    void invokeAction(uint id, const QString& actionKey) { Q_EMIT ActionInvoked(id, actionKey); }
    void close(uint id, uint reason) { Q_EMIT NotificationClosed(id, reason); }

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection connection_;
    QStringList capabilities_;
    std::vector<Shown> shown_;
    std::vector<uint> closeRequests_;
    uint lastId_ = 0;
    bool registered_ = false;
    bool refusing_ = false;
};

} // namespace orvo::test
