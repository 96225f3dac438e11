#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::platform::calendarstore {
class CalendarStore;
}

namespace orvo::widget {

// Builds today and tomorrow straight from the calendar store when the application's
// snapshot is missing or stale. Only with the user's full access to events; it never asks.
class WidgetSnapshotLoader {
public:
    // The store is only read. Calendars the user switched off in the application are left
    // out, as the application leaves them out of its own snapshot.
    WidgetSnapshotLoader(const platform::calendarstore::CalendarStore& store,
                         QStringList disabledCalendars);

    std::optional<core::AgendaSnapshot>
    fromEventKit(platform::Date now, const std::optional<core::AgendaSnapshot>& keeping,
                 const platform::Calendar& calendar) const;

    // "#RRGGBB" of a calendar's colour file ("#RRGGBB" or "#RRGGBBAA"), rounded as the
    // application rounds; "#3499FF" when there is none or it cannot be read.
    static QString hex(const std::optional<QString>& color);

private:
    const platform::calendarstore::CalendarStore& store_;
    QStringList disabled_;
};

} // namespace orvo::widget
