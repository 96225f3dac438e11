#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::widget {

// A calendar offered in the agenda widget's configuration: title, with its account beneath.
struct CalendarOptionEntity {
    static inline const QString typeDisplayName = QStringLiteral("Calendar");
    QString id;
    QString title;
    QString account;

    friend bool operator==(const CalendarOptionEntity&, const CalendarOptionEntity&) = default;
};

// A reminder list offered in the reminders widget's configuration.
struct ReminderListEntity {
    static inline const QString typeDisplayName = QStringLiteral("Reminder List");
    QString id;
    QString title;
    QString account;

    friend bool operator==(const ReminderListEntity&, const ReminderListEntity&) = default;
};

// The calendars the configuration offers and resolves, from the last snapshot the
// application wrote, however old; never from the calendar store.
class EventCalendarQuery {
public:
    EventCalendarQuery() = delete;
    static std::vector<CalendarOptionEntity>
    suggested(const std::optional<core::AgendaSnapshot>& in);
    // The entities of the identifiers, in the order asked; unknown ones drop out.
    static std::vector<CalendarOptionEntity>
    entities(const std::vector<QString>& ids, const std::optional<core::AgendaSnapshot>& in);
};

class ReminderListQuery {
public:
    ReminderListQuery() = delete;
    static std::vector<ReminderListEntity> suggested(const std::optional<core::AgendaSnapshot>& in);
    static std::vector<ReminderListEntity> entities(const std::vector<QString>& ids,
                                                    const std::optional<core::AgendaSnapshot>& in);
};

} // namespace orvo::widget
