#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Store/CalendarSource.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvo::core {

// The events a source could read, and the requested calendars (raw ids) whose events in the
// range it knows to be incomplete.
struct EventsWithGaps {
    std::vector<EventModel> events;
    QSet<QString> missing;

    friend bool operator==(const EventsWithGaps&, const EventsWithGaps&) = default;
};

// A source that can tell which calendars it could not read completely, such as a shared
// calendar that failed to load. The store asks it this instead of `events`.
class GapReportingSource : public virtual CalendarSource {
public:
    virtual QCoro::Task<EventsWithGaps> eventsReportingGaps(platform::Date from, platform::Date to,
                                                            QStringList calendarIds) = 0;
};

} // namespace orvo::core
