#pragma once

#include "platform/calendarstore/Account.h"
#include "platform/calendarstore/EntityType.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// The accounts and calendars of the store and the ids its default files name: what screens
// ask while they draw, answered from memory without waiting for any read of the files.
struct StoreCatalog {
    std::vector<Account> accounts;      // in the order of their folder names
    std::vector<StoreCalendar> calendars;  // likewise, account by account
    QString defaultEventCalendar;
    QString defaultReminderCalendar;

    const StoreCalendar* calendar(const QString& id) const {
        for (const StoreCalendar& calendar : calendars)
            if (calendar.id == id)
                return &calendar;
        return nullptr;
    }

    const Account* account(const QString& id) const {
        for (const Account& account : accounts)
            if (account.id == id)
                return &account;
        return nullptr;
    }

    // The calendar the default file names when it may take new items of that kind, else the
    // first that may.
    std::optional<StoreCalendar> defaultCalendar(EntityType type) const {
        const auto usable = [type](const StoreCalendar& calendar) {
            return calendar.allows(type) && calendar.allowsContentModifications;
        };
        const QString& named = type == EntityType::event ? defaultEventCalendar : defaultReminderCalendar;
        if (const StoreCalendar* chosen = calendar(named); chosen && usable(*chosen))
            return *chosen;
        for (const StoreCalendar& calendar : calendars)
            if (usable(calendar))
                return calendar;
        return std::nullopt;
    }

    friend bool operator==(const StoreCatalog&, const StoreCatalog&) = default;
};

} // namespace orvo::platform::calendarstore
