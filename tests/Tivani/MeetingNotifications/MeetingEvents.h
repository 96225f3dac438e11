/*
 * Supplies ready-made meeting links and an accepted meeting for the notification tests.
 */
#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QString>
#include <QUrl>

namespace orvo::test {

// Being inline, the links are one object across all test sources that include them.
inline const QUrl kTeamsLink{
    QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting_a/0")};
inline const QUrl kZoomLink{QStringLiteral("https://zoom.us/j/123456789")};

// A timed Teams meeting of a Microsoft calendar that the user accepted.
inline core::EventModel teamsMeeting(const QString& id, platform::Date start,
                                     const QString& calendarId = QStringLiteral("ms:cal-1")) {
    core::EventModel event;
    event.id = id;
    event.title = QStringLiteral("Meeting ") + id;
    event.start = start;
    // Half an hour: a meeting starting at second 3600 ends at 5400.
    event.end = start.addingSeconds(1800);
    event.url = kTeamsLink;
    event.type = core::EventType::event(core::EventStatus::accepted);
    event.calendar.id = calendarId;
    return event;
}

} // namespace orvo::test
