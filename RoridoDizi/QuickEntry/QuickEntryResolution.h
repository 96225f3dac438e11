#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::core {

// The concrete fields of the event that one typed line proposes.
struct QuickEntryResolution {
    QString title;
    // For an all-day event the start of its first day.
    platform::Date start;
    // For an all-day event the start of its last day, which belongs to the event.
    platform::Date end;
    bool isAllDay = false;
    // Timed, and the line gave neither an end time nor a length.
    bool usesDefaultDuration = false;
    // The line named a day, a time, a start, an all-day phrase or a repeat phrase; without
    // one the event simply sits at the next full hour.
    bool hasWhen = false;
    std::optional<QString> location;
    QStringList emails;
    QStringList names;
    bool isTeams = false;
    std::optional<QString> calendarQuery;
    std::optional<EventRecurrence> recurrence;

    friend bool operator==(const QuickEntryResolution&, const QuickEntryResolution&) = default;
};

} // namespace orvo::core
