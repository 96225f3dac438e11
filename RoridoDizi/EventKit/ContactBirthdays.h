#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::platform::contacts {
class ContactsStore;
struct ContactsSnapshot;
} // namespace orvo::platform::contacts

namespace orvo::core {

// The birthdays of the address book as a calendar of their own among the local ones: read
// only, in the "Others" section, one yearly all-day item per card that gives a birthday. The
// calendar exists while some card does. Reads go through the address book's shared read, so
// a changed card shows within its five minutes. Any thread; blocks while the folder is read.
class ContactBirthdays {
public:
    static inline const QString calendarId = QStringLiteral("contacts-birthdays");
    // A window longer than this gives the birthdays of its first years only.
    static constexpr int maxYears = 5;

    ContactBirthdays(std::shared_ptr<platform::contacts::ContactsStore> contacts,
                     QString othersAccountTitle);

    std::optional<CalendarModel> calendar() const;
    // The occurrences within [from, to) when the list holds the birthday calendar; days are
    // those of `calendar`.
    std::vector<EventModel> events(platform::Date from, platform::Date to,
                                   const QStringList& calendarIds,
                                   const platform::Calendar& calendar) const;

    static CalendarModel calendarModel(const QString& othersAccountTitle);
    static std::vector<EventModel> occurrences(const platform::contacts::ContactsSnapshot& snapshot,
                                               const CalendarModel& calendar, platform::Date from,
                                               platform::Date to, const platform::Calendar& days);

private:
    std::shared_ptr<platform::contacts::ContactsStore> contacts_;
    QString othersAccountTitle_;
};

} // namespace orvo::core
