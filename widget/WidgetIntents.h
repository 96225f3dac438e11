#pragma once

#include "widget/CalendarEntities.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::widget {

// What the user chose in a widget's configuration dialog.
struct AgendaWidgetIntent {
    static inline const QString title = QStringLiteral("Calendars");

    // None: nothing chosen, which means every calendar.
    std::optional<std::vector<CalendarOptionEntity>> calendars;
    bool allDayEvents = true;

    // The chosen identifiers; none when nothing, or an emptied list, is chosen.
    std::optional<QSet<QString>> selectedIDs() const;

    friend bool operator==(const AgendaWidgetIntent&, const AgendaWidgetIntent&) = default;
};

struct RemindersWidgetIntent {
    static inline const QString title = QStringLiteral("Reminder Lists");

    std::optional<std::vector<ReminderListEntity>> lists;

    std::optional<QSet<QString>> selectedIDs() const;

    friend bool operator==(const RemindersWidgetIntent&, const RemindersWidgetIntent&) = default;
};

} // namespace orvo::widget
