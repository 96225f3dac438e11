#pragma once

#include "platform/calendarstore/EntityType.h"

#include <QString>

#include <optional>

namespace orvo::platform::calendarstore {

// A calendar or reminder list: one folder inside an account folder.
struct StoreCalendar {
    QString id;
    QString accountId;
    QString title;
    // "#RRGGBB" or "#RRGGBBAA" as the `color` file holds it; none when absent or unreadable.
    std::optional<QString> color;
    bool allowsEvents = true;
    bool allowsReminders = true;
    bool isSubscribed = false;
    bool allowsContentModifications = true;
    // Bits of AvailabilityMask.
    unsigned supportedAvailabilities = 0;

    bool allows(EntityType type) const {
        return type == EntityType::event ? allowsEvents : allowsReminders;
    }

    friend bool operator==(const StoreCalendar&, const StoreCalendar&) = default;
};

} // namespace orvo::platform::calendarstore
