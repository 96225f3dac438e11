#pragma once

#include "platform/notifications/NotificationCategory.h"
#include "platform/notifications/NotificationRequest.h"
#include "platform/notifications/UserNotificationCenterDelegate.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <vector>

namespace orvo::platform {

// The application's notifications: the ones waiting for their time and the ones on screen.
// Main thread only.
class UserNotificationCenter {
public:
    virtual ~UserNotificationCenter() = default;

    // Not owned; whoever sets a delegate clears it before the delegate goes.
    virtual void setDelegate(UserNotificationCenterDelegate* delegate) = 0;
    virtual UserNotificationCenterDelegate* delegate() const = 0;

    // Replaces the known categories.
    virtual void setNotificationCategories(std::vector<NotificationCategory> categories) = 0;
    // The known categories, so a feature can add its own and keep the others'.
    virtual std::vector<NotificationCategory> notificationCategories() const = 0;

    // Keeps a request for its time, or shows it at once. An immediate request resumes once
    // the notification is on screen and throws NotificationError when it cannot be shown;
    // a later one resumes at once, and a failure when it comes due is only logged.
    virtual QCoro::Task<void> add(NotificationRequest request) = 0;

    virtual std::vector<NotificationRequest> pendingNotificationRequests() const = 0;
    virtual void removePendingNotificationRequests(const QStringList& identifiers) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;

    virtual std::vector<NotificationRequest> deliveredNotifications() const = 0;
    // Takes the notifications off the screen.
    virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;
    virtual void removeAllDeliveredNotifications() = 0;
};

} // namespace orvo::platform
