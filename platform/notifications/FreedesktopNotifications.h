#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvo::platform {

// One notification as the freedesktop notification server takes it.
struct DesktopNotification {
    QString applicationName;
    // The server's id of the notification this one replaces; 0 for a new one.
    uint replacesId = 0;
    QString iconName;
    QString summary;
    QString body;
    // Pairs of action key and label.
    QStringList actions;
    QVariantMap hints;
    // -1: the server's own time-out.
    int expireTimeout = -1;
};

// The desktop's notification server ("org.freedesktop.Notifications") over D-Bus. Every call
// is asynchronous, so a server in the same process never deadlocks. Its signals are taken
// only from whoever owns the server's name. Main thread only.
class FreedesktopNotifications : public QObject {
    Q_OBJECT

public:
    static constexpr int callTimeoutMilliseconds = 10'000;

    explicit FreedesktopNotifications(QDBusConnection connection, QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    // What the server offers ("actions", "body-markup", …); asked once, then kept. Throws
    // NotificationError when no server answers.
    QCoro::Task<QStringList> capabilities();
    // The server's id of the shown notification. Throws NotificationError.
    QCoro::Task<uint> notify(DesktopNotification notification);
    // Asks the server to take the notification away; a failure is only logged.
    void closeNotification(uint id);

Q_SIGNALS:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private Q_SLOTS:
    void handleActionInvoked(uint id, const QString& actionKey);
    void handleNotificationClosed(uint id, uint reason);

private:
    QDBusConnection connection_;
    std::optional<QStringList> capabilities_;
};

} // namespace orvo::platform
