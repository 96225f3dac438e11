#pragma once

#include "platform/calendarstore/AuthorizationStatus.h"
#include "platform/calendarstore/EntityType.h"

#include <QString>

#include <optional>

namespace orvo::app {

// What the general page shows and changes of the calendar store's access: the folder it reads
// and the user's decision per kind of item. Main thread only.
class CalendarAccessControl {
public:
    virtual ~CalendarAccessControl() = default;

    virtual QString storeFolder() const = 0;
    virtual platform::calendarstore::AuthorizationStatus
    status(platform::calendarstore::EntityType type) const = 0;
    // Allow (true) or Revoke (false). None when the decision was kept; otherwise why not, for
    // the user.
    virtual std::optional<QString> setAccess(platform::calendarstore::EntityType type,
                                             bool granted) = 0;
};

} // namespace orvo::app
