#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Store/CalendarSource.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvo::core {

// A source that also keeps reminders.
class ReminderSource : public virtual CalendarSource {
public:
    // The open reminders due before the date, of the listed lists, or of every list when
    // none are given; never asked with an empty list.
    virtual QCoro::Task<std::vector<EventModel>>
    reminders(platform::Date dueBefore, std::optional<QStringList> calendarIds) = 0;

    // Marks the reminder done or not done.
    virtual QCoro::Task<void> completeReminder(QString id, bool complete) = 0;
};

} // namespace orvo::core
