#pragma once

#include "platform/notifications/FreedesktopNotifications.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/timers/WallClockTimer.h"

#include <QDBusConnection>

#include <memory>
#include <vector>

namespace orvo::platform {

// How the application names itself to the notification server.
struct DesktopNotificationIdentity {
    QString applicationName;
    // The application's desktop-file identifier, so the desktop can group and theme.
    QString desktopEntry;
    QString iconName;
};

// The notification centre over the desktop's notification server. The server only shows
// notifications: the categories and their buttons, the requests waiting for their time
// (each on a wall-clock timer, so time asleep counts) and the link between what is on screen
// and the request it came from are kept here. A button press or click on a notification the
// server did not get from this centre, or naming a button its category lacks, is ignored.
// Main thread only.
class DesktopNotificationCenter final : public UserNotificationCenter {
public:
    DesktopNotificationCenter(QDBusConnection connection, WallClock& clock,
                              DesktopNotificationIdentity identity);
    ~DesktopNotificationCenter() override;

    void setDelegate(UserNotificationCenterDelegate* delegate) override;
    UserNotificationCenterDelegate* delegate() const override;
    void setNotificationCategories(std::vector<NotificationCategory> categories) override;
    std::vector<NotificationCategory> notificationCategories() const override;

    QCoro::Task<void> add(NotificationRequest request) override;
    std::vector<NotificationRequest> pendingNotificationRequests() const override;
    void removePendingNotificationRequests(const QStringList& identifiers) override;
    void removeAllPendingNotificationRequests() override;
    std::vector<NotificationRequest> deliveredNotifications() const override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    void removeAllDeliveredNotifications() override;

private:
    struct Pending {
        NotificationRequest request;
        std::unique_ptr<WallClockTimer> timer;
    };
    struct Delivered {
        NotificationRequest request;
        uint serverId = 0;
    };

    QCoro::Task<void> deliver(NotificationRequest request);
    void deliverWhenDue(const QString& identifier);
    DesktopNotification desktopNotification(const NotificationRequest& request,
                                            const QStringList& capabilities, bool sound) const;
    const NotificationCategory* category(const QString& identifier) const;
    void respond(uint serverId, const QString& actionKey);
    void forget(uint serverId);

    WallClock& clock_;
    DesktopNotificationIdentity identity_;
    UserNotificationCenterDelegate* delegate_ = nullptr;
    std::vector<NotificationCategory> categories_;
    std::vector<Pending> pending_;
    std::vector<Delivered> delivered_;
    // Tells a delivery that resumes after the centre is gone not to touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so that its signals stop before the state they reach.
    std::unique_ptr<FreedesktopNotifications> server_;
};

} // namespace orvo::platform
