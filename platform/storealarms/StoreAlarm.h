#pragma once

#include "platform/foundation/Date.h"

#include <QString>

namespace orvo::platform::storealarms {

// One alarm of one occurrence of an item in the local store, at the instant it goes off.
struct StoreAlarm {
    enum class ItemKind { event, reminder };

    ItemKind kind = ItemKind::event;
    // The store's id of the event or reminder.
    QString itemId;
    QString calendarId;
    QString calendarTitle;
    QString title;
    // The occurrence's start (an event) or due instant (a reminder); for a reminder without a
    // due date, the alarm's own instant.
    Date itemDate;
    // Which occurrence of a series: its original start, so that moving one occurrence keeps
    // its name. The due instant for a reminder.
    Date occurrence;
    bool isAllDay = false;
    // The instant the alarm goes off.
    Date fireDate;
    // What the alarm triggers on, as written ("rel:-900", "abs:1797422400"), so that two
    // alarms of one occurrence are told apart and an edited alarm counts as a new one.
    QString trigger;

    // Names the alarm among every other: item, occurrence and trigger. What the delivered
    // list remembers.
    QString key() const;

    friend bool operator==(const StoreAlarm&, const StoreAlarm&) = default;
};

} // namespace orvo::platform::storealarms
