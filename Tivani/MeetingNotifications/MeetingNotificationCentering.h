#pragma once

#include "platform/notifications/NotificationCategory.h"
#include "platform/notifications/NotificationRequest.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <vector>

namespace orvo::app {

// What the meeting notifications need of the system's notification centre.
class MeetingNotificationCentering {
public:
    virtual ~MeetingNotificationCentering() = default;

    // The identifiers of every pending request of the application, of every feature.
    virtual QCoro::Task<QStringList> pendingIdentifiers() = 0;
    virtual QCoro::Task<std::vector<platform::NotificationRequest>> pendingRequests() = 0;
    // Shown notifications stay.
    virtual void removePending(QStringList identifiers) = 0;
    // Whether notifications can be shown at all. May throw platform::NotificationError.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Registers the category unless one with its identifier is known; keeps the others.
    virtual QCoro::Task<void> ensureCategory(platform::NotificationCategory category) = 0;
    // Adds or, for a known identifier, replaces a pending request. May throw
    // platform::NotificationError.
    virtual QCoro::Task<void> add(platform::NotificationRequest request) = 0;
};

} // namespace orvo::app
