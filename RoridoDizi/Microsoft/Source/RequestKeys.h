#pragma once

#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

namespace orvo::core {

// The keys under which the Microsoft source caches and shares its loads.
struct RequestKeys {
    RequestKeys() = delete;

    // Seconds since 1970 as the shortest text that reads back as the same number; an
    // integral value keeps ".0", so equal instants give equal texts and others differ.
    static QString seconds(platform::Date date);
    // A calendar-view load: "<from>-<to>-<ids sorted and joined with ','>". The order the
    // calendars come in does not matter.
    static QString calendarView(platform::Date from, platform::Date to, QStringList calendarIds);
    // A shared-calendar load: "<id>|<window start>|<window end>".
    static QString shared(const QString& calendarId, const GraphSyncWindow& window);
};

} // namespace orvo::core
