/*
 * Builds the fixed data the snapshot tests share: instants from seconds since 1970, events and
 * reminders with default fields, raw file access, and one full snapshot to compare with a stored
 * file. The row builders fill in what a test seldom cares about, and tests then change single
 * fields on the returned copy. Everything is inline because several test sources include it.
 */
#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "tests/RoridoDizi/CoreTestSupport.h"

#include <QFile>
#include <QString>

namespace orvo::test {

inline platform::Date utc(double secondsSince1970) {
    return platform::Date::fromSecondsSince1970(secondsSince1970);
}

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the old content but does not create folders, so the parent must exist. A short write
// counts as failure. The file closes on return, so a later read sees the bytes.
inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Times are seconds since 1970. The calendar, location and meeting fields are left unset, and
// tests rely on that for events without a calendar or a link.
inline core::AgendaSnapshot::Event snapshotEvent(QString id, QString title, double start,
                                                 double end, bool isAllDay = false) {
    core::AgendaSnapshot::Event event;
    event.id = std::move(id);
    event.title = std::move(title);
    event.start = utc(start);
    event.end = utc(end);
    event.isAllDay = isAllDay;
    event.colorHex = QStringLiteral("#3499FF");
    return event;
}

// The priority comes before the calendar, so a caller that names only a calendar passes {} first.
// The all-day and flagged fields keep their defaults.
inline core::AgendaSnapshot::Reminder snapshotReminder(QString id, QString title, double due,
                                                       std::optional<std::int64_t> priority = {},
                                                       QString calendarID = QStringLiteral("L1")) {
    core::AgendaSnapshot::Reminder reminder;
    reminder.id = std::move(id);
    reminder.title = std::move(title);
    reminder.due = utc(due);
    reminder.colorHex = QStringLiteral("#3499FF");
    reminder.calendarID = std::move(calendarID);
    reminder.priority = priority;
    return reminder;
}

// The snapshot of the golden file, its lists given out of order.
inline core::AgendaSnapshot goldenSnapshot() {
    using core::AgendaSnapshot;
    // The title mixes quotes, a backslash, a newline, a tab, a control character and an emoji
    // outside the 16-bit range, so each kind of string escaping is exercised. The id repeats the
    // start, 1718013600, and has to change with it.
    AgendaSnapshot::Event meeting =
        snapshotEvent(QStringLiteral("E1|1718013600.0"),
                      QStringLiteral("Reunião \"semanal\" \\ c\n\t\u0001 ") + QString::fromUtf8("😀"),
                      1718013600, 1718017200);
    meeting.colorHex = QStringLiteral("#FF8000");
    // Slashes appear here, in the URL and in the calendar ID, since JSON writers differ on
    // escaping them.
    meeting.location = QStringLiteral("Sala 3/B");
    meeting.meetingURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc?x=1"));
    meeting.calendarID = QStringLiteral("ms:AAA/b");
    meeting.meetingService = QStringLiteral("Teams");
    AgendaSnapshot::Event holiday = snapshotEvent(QStringLiteral("E2|1718064000.0"),
                                                  QStringLiteral("Feriado"), 1718064000,
                                                  1718150400, true);
    holiday.calendarID = QStringLiteral("cal-1");

    // The ids must match the calendarID of the rows: the meeting and both reminders use the first
    // calendar, the holiday the second.
    std::vector<AgendaSnapshot::CalendarInfo> calendars{
        {QStringLiteral("ms:AAA/b"), QStringLiteral("Tarefas"), QStringLiteral("Trabalho"),
         QStringLiteral("#FF8000"), true},
        {QStringLiteral("cal-1"), QStringLiteral("Família"), QStringLiteral("Casa"),
         QStringLiteral("#3499FF"), false},
    };
    // Due at the same instant as the next reminder, so the due time alone cannot order the two.
    // They differ in title, priority and flag.
    AgendaSnapshot::Reminder call = snapshotReminder(QStringLiteral("R2"), QStringLiteral("Ligar"),
                                                     1717923600, std::nullopt,
                                                     QStringLiteral("ms:AAA/b"));
    call.colorHex = QStringLiteral("#FF8000");
    AgendaSnapshot::Reminder pay = snapshotReminder(QStringLiteral("R1"), QStringLiteral("Pagar"),
                                                    1717923600, 1, QStringLiteral("ms:AAA/b"));
    pay.colorHex = QStringLiteral("#FF8000");
    pay.isFlagged = true;

    AgendaSnapshot snapshot(utc(1718008200), {meeting, holiday}, calendars,
                            std::vector<AgendaSnapshot::Reminder>{call, pay});
    // Set apart from the constructor, which does not take it. It lies 27 hours after the holiday
    // starts.
    snapshot.coversUntil = utc(1718161200);
    return snapshot;
}

} // namespace orvo::test
