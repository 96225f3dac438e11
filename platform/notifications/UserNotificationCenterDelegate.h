#pragma once

#include "platform/notifications/NotificationPresentation.h"
#include "platform/notifications/NotificationRequest.h"
#include "platform/notifications/UserNotificationResponse.h"

#include <functional>

namespace orvo::platform {

// Decides how due notifications are shown and handles the user's responses. Called on the
// main thread.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;

    virtual NotificationPresentation willPresent(const NotificationRequest& request) = 0;
    // `completion` is to be called once the response is handled.
    virtual void didReceive(const UserNotificationResponse& response,
                            std::function<void()> completion) = 0;
};

} // namespace orvo::platform
