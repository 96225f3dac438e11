#pragma once

#include "platform/foundation/Date.h"
#include "platform/storealarms/StoreAlarm.h"

#include <QString>

namespace orvo::platform::storealarms {

// The words of the alarms' notifications, in the user's language; the application supplies
// them from its own tables.
class StoreAlarmTexts {
public:
    virtual ~StoreAlarmTexts() = default;

    // When the item is and where it is kept, as the user says it: "Today at 14:30 · Home".
    virtual QString body(const StoreAlarm& alarm, Date now) const = 0;
    // The one notification that stands for many alarms at once.
    virtual QString collapsedTitle(int count) const = 0;
    virtual QString openAction() const = 0;
    virtual QString markAsDoneAction() const = 0;
    virtual QString remindLaterAction() const = 0;
};

} // namespace orvo::platform::storealarms
