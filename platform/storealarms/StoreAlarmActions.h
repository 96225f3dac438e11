#pragma once

#include "platform/foundation/Date.h"
#include "platform/storealarms/StoreAlarm.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::platform::storealarms {

// What the user's answers to an alarm do, handed in by the application. Each may be empty.
struct StoreAlarmActions {
    // Shows the item in the application: the occurrence of an event, the day a reminder is
    // due. None: the notification stood for several alarms; the application shows today.
    std::function<void(const std::optional<StoreAlarm>& alarm)> open;
    std::function<void(const QString& reminderId)> markAsDone;
    // Moves the reminder to `to`, with an alarm there.
    std::function<void(const QString& reminderId, Date to)> remindAt;
};

} // namespace orvo::platform::storealarms
