#pragma once

#include "platform/calendarstore/Alarm.h"
#include "platform/calendarstore/Attachment.h"
#include "platform/foundation/TimeZone.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// What events and reminders share. A value read from the store; change its fields and hand
// it back to save. Fields marked read-only are ignored when saving.
struct CalendarItem {
    // The store's own id, from the item's file within the store; empty for a new item.
    QString id;
    // The item's UID, as other programs know it (read-only).
    QString externalId;
    QString calendarId;
    QString title;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    // The zone of the item's times; none for floating times and all-day items. An all-day
    // item saved with a zone covers the dates its times fall on in that zone.
    std::optional<TimeZone> timeZone;
    // The series' rules as iCalendar RECUR values ("FREQ=WEEKLY;BYDAY=MO,WE"), empty when
    // the item does not repeat by rule.
    std::vector<QString> recurrenceRules;
    std::vector<Alarm> alarms;
    std::vector<Attachment> attachments;  // read-only
    // A fingerprint of the file the value was read from (read-only). A save is refused when
    // the file no longer has it, so that a change made meanwhile by another program is never
    // overwritten unseen.
    QByteArray revision;

    bool hasRecurrenceRules() const { return !recurrenceRules.empty(); }

    friend bool operator==(const CalendarItem&, const CalendarItem&) = default;
};

} // namespace orvo::platform::calendarstore
