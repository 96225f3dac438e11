/*
 * Supplies the fixed people, calendars, room and meeting addresses from which the demo is built.
 * Nothing here depends on time or earlier calls, so the same values come back at each read. The
 * calendar ids matter most, because event filtering and reminder creation compare them as plain
 * strings.
 */
#include "Tivani/CalendarService/DemoSamples.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"

namespace orvo::app::demo {

QString userEmail() {
    return QStringLiteral("voce@orvo-demo.example");
}

// The account carries the same address as the demo's signed-in user, so both must come from the
// one function.
core::CalendarModel workCalendar() {
    return {QStringLiteral("ms:demo-work"),
            {core::MicrosoftCalendarMapper::accountTitle(), userEmail()},
            QStringLiteral("Calendário"),
            core::CalendarColor::srgb(52.0 / 255.0, 0.6, 1.0, 1.0),
            false,
            true};
}

core::CalendarModel personalCalendar() {
    return {QStringLiteral("demo-personal"),
            {QStringLiteral("iCloud"), std::nullopt},
            QStringLiteral("Pessoal"),
            core::CalendarColor::systemGreen,
            false,
            true};
}

core::CalendarModel familyCalendar() {
    return {QStringLiteral("demo-family"),
            {QStringLiteral("iCloud"), std::nullopt},
            QStringLiteral("Família"),
            core::CalendarColor::systemOrange,
            false,
            true};
}

// Built at the first call and kept until the program ends, so callers may hold the reference.
const std::array<QString, 4>& colleagues() {
    static const std::array<QString, 4> names{
        QStringLiteral("Ana Ribeiro"),
        QStringLiteral("Bruno Carvalho"),
        QStringLiteral("Carla Mendes"),
        QStringLiteral("Diego Almeida"),
    };
    return names;
}

// These two share their names with the first two colleagues; the other two cannot be found by the
// search.
const std::array<core::MeetingAttendee, 2>& directory() {
    static const std::array<core::MeetingAttendee, 2> people{
        core::MeetingAttendee{QStringLiteral("Ana Ribeiro"),
                              QStringLiteral("ana.ribeiro@orvo-demo.example")},
        core::MeetingAttendee{QStringLiteral("Bruno Carvalho"),
                              QStringLiteral("bruno.carvalho@orvo-demo.example")},
    };
    return people;
}

QString meetingRoom() {
    return QStringLiteral("Sala Jacarandá");
}

// The key is inserted as it stands between already escaped parts: "daily" gives
// "meeting_demo-daily". Different keys therefore give different addresses, and one key gives the
// same address each time.
QUrl teamsLink(const QString& key) {
    return QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting_demo-") +
                key + QStringLiteral("%40thread.v2/0"));
}

} // namespace orvo::app::demo
