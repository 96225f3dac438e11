/*
 * Adapts a calendar store to the access interface by passing each call on, keeping no status of
 * its own, so a query reflects the store at that moment.
 */
#pragma once

#include "Tivani/Settings/CalendarAccessControl.h"

namespace orvo::platform::calendarstore {
class CalendarStore;
}

namespace orvo::app {

// The access rows over the application's calendar store, which outlives this object.
class CalendarStoreAccessControl final : public CalendarAccessControl {
public:
    explicit CalendarStoreAccessControl(platform::calendarstore::CalendarStore& store)
        : store_(store) {}

    QString storeFolder() const override;
    platform::calendarstore::AuthorizationStatus
    status(platform::calendarstore::EntityType type) const override;
    // Empty on success, otherwise the message of the store's CalendarStoreError; exceptions of
    // other types pass through.
    std::optional<QString> setAccess(platform::calendarstore::EntityType type,
                                     bool granted) override;

private:
    platform::calendarstore::CalendarStore& store_;
};

} // namespace orvo::app
