/*
 * Builds made-up agendas around the given time, so that the samples look current whenever they are
 * shown. Both builders round a time up to a full hour with fullHourFrom, derive the other dates
 * from it or from the start of the day, and hand the finished rows to an AgendaSnapshot stamped
 * with now. Calendar steps that fail fall back to a date already at hand, so a sample comes out in
 * each case. Titles are picked by language at the moment of the call.
 */
#include "widget/WidgetSamples.h"

#include "RoridoDizi/L10n.h"

namespace orvo::widget {
namespace {

using core::AgendaSnapshot;
using core::L10n;
using platform::CalendarComponent;
using platform::Date;

const QUrl sampleTeamsLink(QStringLiteral("https://teams.microsoft.com/l/meetup-join/exemplo"));

// Length is in seconds. The title doubles as the id, so the titles within one sample must differ
// for the ids to differ, and the ids change with the language.
AgendaSnapshot::Event sampleEvent(const QString& title, Date start, double length,
                                  const QString& color, bool withMeeting) {
    AgendaSnapshot::Event event;
    event.id = title;
    event.title = title;
    event.start = start;
    event.end = start.addingSeconds(length);
    event.colorHex = color;
    if (withMeeting)
        event.meetingURL = sampleTeamsLink;
    return event;
}

AgendaSnapshot::Reminder sampleReminder(const QString& title, Date due, bool allDay, bool flagged,
                                        const QString& color) {
    AgendaSnapshot::Reminder reminder;
    reminder.id = title;
    reminder.title = title;
    reminder.due = due;
    reminder.isAllDay = allDay;
    reminder.isFlagged = flagged;
    reminder.colorHex = color;
    reminder.calendarID = QStringLiteral("sample");
    return reminder;
}

} // namespace

// The start of the hour is either the date itself, which is returned, or earlier, and then one
// hour is added: 15:00 stays 15:00, while 15:20 goes back to 15:00 and on to 16:00. If the
// calendar cannot answer, the date comes back unrounded.
Date WidgetSamples::fullHourFrom(Date date, const platform::Calendar& calendar) {
    const std::optional<Date> hourStart = calendar.startOf(CalendarComponent::hour, date);
    if (!hourStart)
        return date;
    if (*hourStart == date)
        return date;
    return calendar.dateByAdding(CalendarComponent::hour, 1, *hourStart).value_or(date);
}

AgendaSnapshot WidgetSamples::agenda(Date now, const platform::Calendar& calendar) {
    // Adding an hour before rounding keeps the first event at least one hour away: at 14:20 it
    // starts at 16:00, at 14:00 sharp it starts at 15:00.
    const Date first = fullHourFrom(now.addingSeconds(3600), calendar);
    // A calendar day rather than 86400 seconds, so the hour on the clock stays the same across a
    // daylight saving change.
    const Date second = calendar.dateByAdding(CalendarComponent::day, 1, first).value_or(first);
    // With now at 14:20 these run 16:00 to 16:30, 18:00 to 19:00, and 16:00 to 17:00 tomorrow.
    std::vector<AgendaSnapshot::Event> events{
        sampleEvent(L10n::text(QStringLiteral("Daily do time"), QStringLiteral("Team daily")),
                    first, 1800, QStringLiteral("#3499FF"), true),
        sampleEvent(
            L10n::text(QStringLiteral("Revisão do projeto"), QStringLiteral("Project review")),
            first.addingSeconds(7200), 3600, QStringLiteral("#30D158"), false),
        sampleEvent(
            L10n::text(QStringLiteral("Kickoff com cliente"), QStringLiteral("Client kickoff")),
            second, 3600, QStringLiteral("#FF9F0A"), true),
    };
    return AgendaSnapshot(now, std::move(events), std::nullopt, std::nullopt);
}

AgendaSnapshot WidgetSamples::reminders(Date now, const platform::Calendar& calendar) {
    const Date todayStart = calendar.startOfDay(now);
    // At least two hours ahead: 14:20 becomes 16:20 and then 17:00. Late in the evening this
    // already falls on the next day.
    const Date dueLater = fullHourFrom(now.addingSeconds(7200), calendar);
    const Date tomorrowStart =
        calendar.dateByAdding(CalendarComponent::day, 1, todayStart).value_or(todayStart);
    // The two all-day reminders carry the start of their day as due date; the timed one carries
    // its full hour.
    std::vector<AgendaSnapshot::Reminder> reminders{
        sampleReminder(
            L10n::text(QStringLiteral("Enviar a proposta"), QStringLiteral("Send the proposal")),
            todayStart, true, true, QStringLiteral("#FF9F0A")),
        sampleReminder(L10n::text(QStringLiteral("Ligar para o contador"),
                                  QStringLiteral("Call the accountant")),
                       dueLater, false, false, QStringLiteral("#3499FF")),
        sampleReminder(
            L10n::text(QStringLiteral("Renovar o seguro"), QStringLiteral("Renew the insurance")),
            tomorrowStart, true, false, QStringLiteral("#30D158")),
    };
    return AgendaSnapshot(now, {}, std::vector<AgendaSnapshot::CalendarInfo>{},
                          std::move(reminders));
}

} // namespace orvo::widget
