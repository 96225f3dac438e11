#pragma once

#include <QString>

#include <vector>

namespace orvo::platform {

// A button on a notification; its identifier comes back when the user chooses it.
struct NotificationAction {
    QString identifier;
    QString title;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// A kind of notification and the buttons every notification of that kind offers.
struct NotificationCategory {
    QString identifier;
    std::vector<NotificationAction> actions;

    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

} // namespace orvo::platform
