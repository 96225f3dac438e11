#pragma once

#include "Tivani/Services/NotificationResponse.h"
#include "platform/rx/Observable.h"

namespace orvo::app {

class LocalNotificationProviding {
public:
    virtual ~LocalNotificationProviding() = default;

    // Clicks on the application's general notifications, delivered on the main thread.
    virtual platform::rx::Observable<NotificationResponse> notificationTap() const = 0;
};

} // namespace orvo::app
