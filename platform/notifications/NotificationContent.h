#pragma once

#include <QString>
#include <QVariantMap>

namespace orvo::platform {

// What a notification shows and carries. Texts are shown as plain text.
struct NotificationContent {
    QString title;
    QString subtitle;
    QString body;
    // The category whose buttons the notification offers; empty for none.
    QString categoryIdentifier;
    bool playsSound = false;
    // Values for whoever handles the user's response; never shown.
    QVariantMap userInfo;

    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

} // namespace orvo::platform
