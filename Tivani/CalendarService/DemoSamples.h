#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"

#include <QString>
#include <QUrl>

#include <array>

namespace orvo::app::demo {

// The demo's fictitious people, addresses and calendars.

QString userEmail();

core::CalendarModel workCalendar();
core::CalendarModel personalCalendar();
core::CalendarModel familyCalendar();

// The four colleagues invited to the work meetings, in the order the meetings list them;
// the first organises them.
const std::array<QString, 4>& colleagues();
// The people the attendee search knows.
const std::array<core::MeetingAttendee, 2>& directory();

// The room of the client meeting.
QString meetingRoom();
// A Teams join address of its own for each meeting key.
QUrl teamsLink(const QString& key);

} // namespace orvo::app::demo
