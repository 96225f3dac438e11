#pragma once

#include "platform/notifications/NotificationRequest.h"

#include <QString>

namespace orvo::platform {

// The user's answer to a shown notification: a click on the notification itself or one of
// its category's buttons.
struct UserNotificationResponse {
    // A click on the notification rather than on a button.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    NotificationRequest request;
    QString actionIdentifier;

    friend bool operator==(const UserNotificationResponse&,
                           const UserNotificationResponse&) = default;
};

} // namespace orvo::platform
