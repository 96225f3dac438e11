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

bool CalendarStoreAccessControl::setAccess(EntityType type, bool granted) {
    try {
        store_.setAccess(type, granted);
        return true;
    } catch (const platform::calendarstore::CalendarStoreError&) {
        // The row reads the status back and keeps showing what is really in force.
        return false;
    }
}

} // namespace orvo::app
