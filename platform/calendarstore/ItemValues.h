#pragma once

#include "platform/calendarstore/Event.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/Reminder.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// What the values of an item need beyond its file.
struct ItemContext {
    QString itemId;
    const StoreCalendar* calendar = nullptr;
    // The user's own addresses: attendees with one of them are the current user.
    std::vector<QString> userAddresses;
    TimeZone floatingZone = TimeZone::utc();
};

Event makeEvent(const ItemFile& file, const Occurrence& occurrence, const ItemContext& context);
Reminder makeReminder(const ItemFile& file, const ItemContext& context);

// The instant a reminder is due, floating and date-only due dates taken in the floating zone.
std::optional<Date> dueInstant(const ItemComponent& component, const TimeZone& floatingZone);

// Whether an address ("mailto:…" or bare) is the given e-mail, ignoring case.
bool isSameAddress(const QUrl& address, const QString& email);

} // namespace orvo::platform::calendarstore
