#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

#include <QString>

namespace orvo::widget {

// Every widget text is Portuguese or English, by the first of the user's languages; dates
// follow in "pt_BR" or "en_US", whatever the user's region. Decided anew for each text.
class WidgetLanguage {
public:
    WidgetLanguage() = delete;

    static bool isPortuguese();
    static QString text(const QString& pt, const QString& en);
    // The calendar's rules and zone in the widget's locale.
    static platform::Calendar calendarFor(const platform::Calendar& calendar);
};

// Times and dates of the widget views.
class TimeText {
public:
    TimeText() = delete;

    // "All day", or the start and end times joined by " – ".
    static QString range(const core::AgendaSnapshot::Event& event,
                         const platform::Calendar& calendar);
    // A formatter for the locale's best pattern of the template ("EEE d MMM"). Formatters
    // are costly to build, so they are kept per thread, locale, zone and template.
    static const platform::DateFormatter& formatter(const QString& dateTemplate,
                                                    const platform::Calendar& calendar);
    static QString format(platform::Date date, const QString& dateTemplate,
                          const platform::Calendar& calendar);
    // The short time ("14:30", "2:30 PM").
    static QString shortTime(platform::Date date, const platform::Calendar& calendar);
};

// The due text of a reminder row: "Today · 14:30", "Overdue · Yesterday", …
class ReminderText {
public:
    ReminderText() = delete;

    static QString due(const core::AgendaSnapshot::Reminder& reminder, platform::Date now,
                       const platform::Calendar& calendar);
};

} // namespace orvo::widget
