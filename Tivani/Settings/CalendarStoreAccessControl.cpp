#include "Tivani/Settings/CalendarStoreAccessControl.h"

#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/CalendarStoreError.h"

namespace orvo::app {

using platform::calendarstore::AuthorizationStatus;
using platform::calendarstore::EntityType;

QString CalendarStoreAccessControl::storeFolder() const {
    return store_.rootPath();
}

AuthorizationStatus CalendarStoreAccessControl::status(EntityType type) const {
    return store_.authorizationStatus(type);
}

std::optional<QString> CalendarStoreAccessControl::setAccess(EntityType type, bool granted) {
    try {
        store_.setAccess(type, granted);
        return std::nullopt;
    } catch (const platform::calendarstore::CalendarStoreError& error) {
        // The row reads the status back and keeps showing what is really in force.
        return error.message();
    }
}

} // namespace orvo::app
