/*
 * Checks which way an event's invitations go out by running a table of editor states through a
 * real view model over a fake calendar service. Each row sets up the service, builds the model,
 * then applies calendar, Teams switch and invitee text, and compares the resulting route. The
 * service has to be filled in before the model is made, so that the model sees the row's account
 * and calendars from the start.
 */
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::InviteDelivery;
using platform::Calendar;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");
// Built from `prague`, so it has to stay below it: globals in one file are initialised in order of
// declaration.
const platform::Date nine = wallTime(prague, 2026, 12, 17, 9);

// The id gets the same "ms:" prefix as the calendar's id, so event and calendar agree on where
// they come from. The event lasts one hour, 9:00 to 10:00.
core::EventModel storedEvent(const core::CalendarModel& calendar) {
    core::EventModel event;
    event.id = calendar.id.startsWith(QStringLiteral("ms:")) ? QStringLiteral("ms:e1")
                                                             : QStringLiteral("e1");
    event.title = QStringLiteral("Review");
    event.start = nine;
    event.end = nine.addingSeconds(3600);
    event.calendar = calendar;
    return event;
}

TEST(EventEditorInviteDelivery, TheRouteFollowsEditingCalendarTeamsAccountAndInvitees) {
    struct Case {
        const char* what;
        bool editing;
        std::optional<QString> calendar;
        bool teams;
        bool account;
        const char* invitees;
        InviteDelivery::Route expected;
    };
    const QString home = QStringLiteral("home");
    const QString team = QStringLiteral("ms:team");
    const Case cases[] = {
        {"an edited event, whatever its invitees", true, team, false, true, "ana@example.com",
         InviteDelivery::none},
        {"no calendar chosen", false, std::nullopt, false, true, "ana@example.com",
         InviteDelivery::none},
        {"a calendar that takes no invitees", false, team, false, false, "ana@example.com",
         InviteDelivery::none},
        {"Teams without an account goes to Outlook, with invitees", false, home, true, false,
         "ana@example.com", InviteDelivery::outlookWeb},
        {"Teams without an account goes to Outlook, without invitees", false, home, true, false, "",
         InviteDelivery::outlookWeb},
        {"Teams with an account mails the invitation", false, home, true, true, "ana@example.com",
         InviteDelivery::emailInvite},
        {"Teams with an account and nobody invited", false, home, true, true, "",
         InviteDelivery::none},
        {"a system calendar mails the invitation", false, home, false, false, "ana@example.com",
         InviteDelivery::emailInvite},
        {"a name that is no address yet invites nobody", false, home, false, false, "Ana",
         InviteDelivery::none},
        {"a Microsoft 365 calendar sends its own", false, team, false, true, "ana@example.com",
         InviteDelivery::microsoft365},
        {"a Microsoft 365 calendar sends its own with Teams too", false, team, true, true,
         "ana@example.com", InviteDelivery::microsoft365},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // A new fixture for each row, so an account set by one row can't leak into the next.
        EditorFixture fixture(prague);
        if (row.account)
            fixture.service->account = core::MicrosoftAccount{
                QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
        // Set in every row, so being listed is not enough: "ms:team" without an account and
        // without Teams still expects `none`.
        fixture.service->attendeeCalendars = {team};
        fixture.service->teamsCalendars = {team};
        std::optional<core::EventModel> editing;
        if (row.editing)
            editing = storedEvent(fixture.service->calendarList[2]);
        auto model = fixture.make(nine, editing);
        // An empty calendar is passed on too, which leaves the "no calendar chosen" row without a
        // selection. An edited event keeps the calendar it was stored with.
        if (!row.editing)
            model->setSelectedCalendarId(row.calendar);
        model->setTeamsMeeting(row.teams);
        model->setAttendeesText(QString::fromUtf8(row.invitees));
        EXPECT_EQ(InviteDelivery::Route(model->inviteDelivery()), row.expected);
    }
}

} // namespace
} // namespace orvo::app
