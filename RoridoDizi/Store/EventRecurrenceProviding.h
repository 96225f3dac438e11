#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::core {

// A source that can tell how an event's series repeats, as its server reports it. The
// Microsoft source adopts it: the store answers a Microsoft event's recurrence through it.
class EventRecurrenceProviding {
public:
    virtual ~EventRecurrenceProviding() = default;

    // The recurrence of the event (raw id) or of its series, read in the current time zone;
    // none for a single event.
    virtual QCoro::Task<std::optional<EventRecurrence>> recurrence(QString ofEventId) = 0;

protected:
    EventRecurrenceProviding() = default;
    EventRecurrenceProviding(const EventRecurrenceProviding&) = default;
    EventRecurrenceProviding& operator=(const EventRecurrenceProviding&) = default;
};

} // namespace orvo::core
