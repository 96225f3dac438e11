/*
 * Checks that the note on how invitations go out follows the model: one row is built first and
 * then watched as invitees and the Teams switch change. A second test gives the model an existing
 * event, where no note may appear even with an invitee.
 */
#include "Tivani/EditorSections/InviteNoteRow.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "RoridoDizi/Meetings/InviteDelivery.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::InviteDelivery;
using test::EditorFixture;

const platform::Calendar prague = test::gregorian("Europe/Prague");
const platform::Date nine = test::wallTime(prague, 2026, 12, 17, 9);

TEST(InviteNoteRow, TellsTheRouteOfTheMomentAndNothingWithoutOne) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    InviteNoteRow row(*model);
    EXPECT_FALSE(row.showsNote()) << "nobody invited yet";
    EXPECT_EQ(row.sizeHint().height(), 0) << "no gap is left";

    model->setAttendeesText(QStringLiteral("ana@example.com"));
    ASSERT_TRUE(row.showsNote());
    // The expected text comes from InviteDelivery itself, so the test fixes which route is chosen
    // and not its wording. The dereference needs a route that has a note.
    EXPECT_EQ(row.noteLabel()->text(), *InviteDelivery(InviteDelivery::emailInvite).note());
    // Plain text keeps Qt from reading anything in the note as markup.
    EXPECT_EQ(row.noteLabel()->textFormat(), Qt::PlainText);

    model->setTeamsMeeting(true);
    ASSERT_TRUE(row.showsNote());
    EXPECT_EQ(row.noteLabel()->text(), *InviteDelivery(InviteDelivery::outlookWeb).note())
        << "no account: Teams goes through Outlook on the web";

    model->setTeamsMeeting(false);
    model->setAttendeesText(QString());
    EXPECT_FALSE(row.showsNote());
}

TEST(InviteNoteRow, AnEditedEventShowsNoNote) {
    EditorFixture fixture(prague);
    // Account and calendar are set up for sending invitations, so their absence cannot be what
    // hides the note.
    fixture.service->account = core::MicrosoftAccount{
        QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
    fixture.service->attendeeCalendars = {QStringLiteral("ms:team")};
    core::EventModel event;
    event.id = QStringLiteral("ms:e1");
    event.title = QStringLiteral("Review");
    event.start = nine;
    event.end = nine.addingSeconds(3600);
    // Picked by position, so it depends on the order of the fixture's calendars.
    event.calendar = fixture.service->calendarList[2];
    auto model = fixture.make(nine, event);
    InviteNoteRow row(*model);
    model->setAttendeesText(QStringLiteral("ana@example.com"));
    EXPECT_FALSE(row.showsNote());
}

} // namespace
} // namespace orvo::app
