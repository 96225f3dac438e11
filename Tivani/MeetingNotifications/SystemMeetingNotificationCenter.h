#pragma once

#include "Tivani/MeetingNotifications/MeetingNotificationCentering.h"
#include "platform/notifications/UserNotificationCenter.h"

#include <QStringList>

#include <functional>

namespace orvo::app {

// The meeting notifications' view of the application's notification centre. The desktop has
// no permission prompt: notifications can be shown when a notification server answers.
class SystemMeetingNotificationCenter final : public MeetingNotificationCentering {
public:
    // Asks the notification server what it offers; throws platform::NotificationError when
    // none answers.
    using ServerCapabilities = std::function<QCoro::Task<QStringList>()>;

    SystemMeetingNotificationCenter(platform::UserNotificationCenter& center,
                                    ServerCapabilities capabilities);

    QCoro::Task<QStringList> pendingIdentifiers() override;
    QCoro::Task<std::vector<platform::NotificationRequest>> pendingRequests() override;
    void removePending(QStringList identifiers) override;
    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<void> ensureCategory(platform::NotificationCategory category) override;
    QCoro::Task<void> add(platform::NotificationRequest request) override;

private:
    platform::UserNotificationCenter& center_;
    ServerCapabilities capabilities_;
    // Every pass with something to add asks again; the log says it only once.
    bool reportedNoServer_ = false;
};

} // namespace orvo::app
