// The edit record, unsaved changes, the save branches and the invitation that follows a
// new event.
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/InviteOrganizer.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");
// The start shared by stored and new events here. A new event runs for an hour from it unless a
// test changes that.
const Date nine = wallTime(prague, 2026, 12, 17, 9);

// Builds an event of one hour, 09:00 to 10:00, with notes but no location or link. The recurring
// form repeats weekly, so a test can change the rule by setting a daily one.
core::EventModel storedEvent(const core::CalendarModel& calendar, bool recurring = false) {
    core::EventModel event;
    // The id takes the "ms:" prefix from its calendar, so that event and calendar agree on which
    // source they belong to.
    event.id = calendar.id.startsWith(QStringLiteral("ms:")) ? QStringLiteral("ms:e1")
                                                             : QStringLiteral("e1");
    event.title = QStringLiteral("Review");
    event.start = nine;
    event.end = nine.addingSeconds(3600);
    event.calendar = calendar;
    event.notes = QStringLiteral("Agenda");
    event.hasRecurrenceRules = recurring;
    if (recurring)
        event.recurrence = core::EventRecurrence::weekly();
    return event;
}

// Editing.

TEST(EventEditorSaving, AnUntouchedEditHasNothingToSaveAndClosesAtOnce) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine, storedEvent(fixture.service->calendarList[0]));
    // The record is an optional. While editing it has a value even when nothing has changed, and
    // isEmpty() tells the two states apart.
    ASSERT_TRUE(model->eventUpdate());
    EXPECT_TRUE(model->eventUpdate()->isEmpty());
    EXPECT_FALSE(model->hasUnsavedChanges());
    // True means the window may go without a question. With changes it returns false and shows the
    // confirmation instead.
    EXPECT_TRUE(model->requestWindowClose());
    model->saveEvent();
    EXPECT_TRUE(fixture.service->updates.empty());
    // One close in total for the two calls above. The save with nothing to write sends no update
    // to the service and simply ends the editing.
    EXPECT_EQ(fixture.closes, 1);
}

TEST(EventEditorSaving, TheEditRecordCarriesOnlyWhatChanged) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine, storedEvent(fixture.service->calendarList[0]));
    // The clock time stays and the moment moves. 09:00 in Prague is 08:00 UTC in December, while
    // 09:00 in São Paulo is 12:00 UTC, so the event starts four hours later and both times count
    // as changed.
    model->setSelectedTimeZoneIdentifier(QStringLiteral("America/Sao_Paulo"));
    model->setLocation(QStringLiteral("  Room 4 "));
    // Title, notes and the other untouched fields stay unset in the expected record, so an edit
    // can't write back values the user never changed.
    core::EventUpdate expected;
    expected.start = wallTime(gregorian("America/Sao_Paulo"), 2026, 12, 17, 9);
    expected.end = wallTime(gregorian("America/Sao_Paulo"), 2026, 12, 17, 10);
    // Goes along with the times although it hasn't changed, since start, end and the all-day flag
    // are sent as a group.
    expected.isAllDay = false;
    expected.timeZone = test::zone("America/Sao_Paulo");
    // Spaces around the typed place are trimmed: "  Room 4 " is sent as "Room 4".
    expected.location = QStringLiteral("Room 4");
    EXPECT_EQ(model->eventUpdate(), expected);
    EXPECT_FALSE(model->requestWindowClose());
    EXPECT_TRUE(model->isCloseConfirmationVisible());
    model->confirmClose();
    EXPECT_EQ(fixture.closes, 1);
}

TEST(EventEditorSaving, AMicrosoftEventNeverSendsNotesOrLink) {
    EditorFixture fixture(prague);
    // Index 2 is a Microsoft calendar in the fixture's list, and index 0 is a local one.
    auto model = fixture.make(nine, storedEvent(fixture.service->calendarList[2]));
    EXPECT_FALSE(model->notesEditable());
    // The model takes these calls even though the notes aren't editable. The record is where both
    // values are dropped, so the title is the only change left in it.
    model->setNotes(QStringLiteral("Changed"));
    model->setUrl(QStringLiteral("https://example.com"));
    model->setTitle(QStringLiteral("Review 2"));
    core::EventUpdate expected;
    expected.title = QStringLiteral("Review 2");
    EXPECT_EQ(model->eventUpdate(), expected);
}

TEST(EventEditorSaving, ANewEventCountsOnlyTypedTexts) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    // Moving the start isn't typing, so closing after it loses no text and needs no question. The
    // same goes for a place made only of spaces.
    model->setStartDate(nine.addingSeconds(7200));
    model->setLocation(QStringLiteral("   "));
    EXPECT_FALSE(model->hasUnsavedChanges());
    // "Bob" is no address, but it is text the user typed, and that is enough to ask before
    // closing.
    model->setAttendeesText(QStringLiteral("Bob"));
    EXPECT_TRUE(model->hasUnsavedChanges());
}

// Which events a save applies to depends on the source, on recurrence and on whether the rule
// changed. Only a recurring system event with an unchanged rule makes the user choose. A recurring
// Microsoft event goes straight out for this event alone.
TEST(EventEditorSaving, EditBranches) {
    struct Case {
        const char* name;
        int calendar; // index into the fixture's calendars
        bool recurring;
        bool changeRule;
        bool expectsChoice;
        // No value means that saveEvent() sends nothing yet and waits for the user's choice.
        std::optional<core::EventDeletionScope> sentScope;
    };
    const Case cases[] = {
        {"single system event", 0, false, false, false, core::EventDeletionScope::thisEvent},
        {"recurring system event", 0, true, false, true, std::nullopt},
        {"recurring Microsoft event", 2, true, false, false, core::EventDeletionScope::thisEvent},
        // A changed rule always goes for the following events, from either source.
        {"rule changed, recurring system event", 0, true, true, false,
         core::EventDeletionScope::futureEvents},
        {"rule added, single system event", 0, false, true, false,
         core::EventDeletionScope::futureEvents},
        {"rule changed, Microsoft event", 2, true, true, false,
         core::EventDeletionScope::futureEvents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row, so updates and closes start from nothing and a row can't
        // pass on what an earlier one sent.
        EditorFixture fixture(prague);
        fixture.service->account =
            core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
        fixture.service->writesAnswer = true;
        auto model =
            fixture.make(nine, storedEvent(fixture.service->calendarList[static_cast<std::size_t>(c.calendar)],
                                           c.recurring));
        // Gives each row a real change. Without one the save would close the window and send
        // nothing, as for an untouched edit.
        model->setTitle(QStringLiteral("Review 2"));
        if (c.changeRule)
            model->basics().setRecurrence(core::EventRecurrence::daily());
        model->saveEvent();
        fixture.scheduler->start();
        EXPECT_EQ(model->isScopeChoiceVisible(), c.expectsChoice);
        // Has to stop the row on failure, because updates[0] is read below.
        ASSERT_EQ(fixture.service->updates.size(), c.sentScope ? 1u : 0u);
        if (c.sentScope) {
            EXPECT_EQ(fixture.service->updates[0].scope, *c.sentScope);
            // The date names the occurrence being edited by its start as stored.
            EXPECT_EQ(fixture.service->updates[0].date, nine);
            EXPECT_EQ(fixture.closes, 1);
        }
        // Each row that changes the rule also has a sentScope, so updates[0] exists here.
        if (c.changeRule) {
            EXPECT_TRUE(fixture.service->updates[0].update.start); // the times go along
        }
    }
}

// The recurring system event first asks for a scope, and the write is then refused. The window has
// to stay open with the error, so that the user's changes aren't lost.
TEST(EventEditorSaving, TheScopeChoiceSavesWithTheAnswerAndAFailureKeepsTheWindow) {
    EditorFixture fixture(prague);
    fixture.service->writesAnswer = true;
    fixture.service->writeFailure =
        std::make_exception_ptr(UnexpectedError(QStringLiteral("Store refused")));
    auto model = fixture.make(nine, storedEvent(fixture.service->calendarList[0], true));
    model->setTitle(QStringLiteral("Review 2"));
    model->saveEvent();
    // Nothing was scheduled to get here: the choice appears within saveEvent() itself.
    ASSERT_TRUE(model->isScopeChoiceVisible());
    // This is the user's answer to the choice. It takes up the save that saveEvent() left waiting.
    model->saveEdit(core::EventDeletionScope::futureEvents);
    fixture.scheduler->start();
    EXPECT_FALSE(model->isScopeChoiceVisible());
    // The update did reach the service with the chosen scope. Only its result was a failure.
    ASSERT_EQ(fixture.service->updates.size(), 1u);
    EXPECT_EQ(fixture.service->updates[0].scope, core::EventDeletionScope::futureEvents);
    // The saving flag must drop after a failure too, or a second attempt would be ignored as a
    // repeated press.
    EXPECT_FALSE(model->isSaving());
    EXPECT_TRUE(model->isErrorVisible());
    EXPECT_EQ(model->error()->message(), QStringLiteral("Store refused"));
    EXPECT_EQ(fixture.closes, 0);
    model->dismissError();
    EXPECT_FALSE(model->isErrorVisible());
    // Dismissing clears the error itself as well as its visibility, so an old message can't come
    // back later.
    EXPECT_EQ(model->error(), std::nullopt);
}

// New events.

TEST(EventEditorSaving, ValidInputNeedsATitleARangeAndACalendar) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    // A calendar and a range from 09:00 to 10:00 are already there after make(), so the title is
    // the one thing lacking.
    EXPECT_FALSE(model->hasValidInput());
    model->setTitle(QStringLiteral("Lunch"));
    EXPECT_TRUE(model->hasValidInput());
    // A timed event must end after it starts, so 09:00 to 09:00 is no range. An all-day event may
    // start and end on the same day, which makes the same dates valid below.
    model->setEndDate(model->startDate());
    EXPECT_FALSE(model->hasValidDateRange());
    model->setAllDay(true);
    EXPECT_TRUE(model->hasValidDateRange()); // one all-day day
    model->setSelectedCalendarId(std::nullopt);
    EXPECT_FALSE(model->hasValidInput());
}

TEST(EventEditorSaving, ANewEventIsCreatedOnceAndClosesTheWindow) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    // The phrases are taken out of the title on the way to the draft: "tomorrow" is read as a day
    // and "/work" picks the calendar, which leaves "Lunch".
    model->setTitle(QStringLiteral("Lunch tomorrow /work"));
    // Text that makes no link doesn't stop the save. The draft just has no url.
    model->setUrl(QStringLiteral("not a link"));
    model->saveEvent();
    model->saveEvent(); // a second press while saving
    // The service has no answer set and the scheduler isn't run, so the first create is still
    // under way at the second press. The second must find the saving flag up and do nothing.
    ASSERT_EQ(fixture.service->createdMeetings.size(), 1u);
    const core::MeetingDraft& draft = fixture.service->createdMeetings[0];
    EXPECT_EQ(draft.title, QStringLiteral("Lunch"));
    EXPECT_EQ(draft.calendarId, QStringLiteral("work"));
    EXPECT_EQ(draft.url, std::nullopt);
    // The user chose no time zone, so the draft doesn't pin one.
    EXPECT_FALSE(draft.pinsTimeZone);
    EXPECT_TRUE(model->isSaving());
}

// Outlook is offered as another way when consent is missing, with or without Teams, and when a
// Teams meeting fails for some other reason. A cancelled sign-in shows its error but offers
// nothing more.
TEST(EventEditorSaving, AFailedCreateOffersOutlookForConsentOrTeams) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        bool teams;
        bool offersOutlook;
    };
    const Case cases[] = {
        {"consent", std::make_exception_ptr(core::MicrosoftAuthError::consentRequired(QString())),
         false, true},
        {"sign-in cancelled", std::make_exception_ptr(core::MicrosoftAuthError::cancelled()),
         false, false},
        {"other failure, Teams", std::make_exception_ptr(UnexpectedError(QStringLiteral("No"))),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture(prague);
        fixture.service->account =
            core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
        // Together with the account above, this lets the service make the Teams meeting itself.
        // Otherwise the save would open a compose link and never reach the failure.
        fixture.service->teamsCalendars = {QStringLiteral("home")};
        // Set before the save, since the service hands back whatever failure it holds when it is
        // asked to create.
        fixture.service->meetingFailure = c.failure;
        auto model = fixture.make(nine);
        model->setTitle(QStringLiteral("Plan"));
        model->setTeamsMeeting(c.teams);
        model->saveEvent();
        fixture.scheduler->start();
        EXPECT_EQ(model->canOpenInOutlook(), c.offersOutlook);
        EXPECT_TRUE(model->isErrorVisible());
        EXPECT_FALSE(model->isSaving());
        EXPECT_EQ(fixture.closes, 0);
    }
}

TEST(EventEditorSaving, TeamsWithoutAnAccountOpensTheComposerAndStoresNothing) {
    EditorFixture fixture(prague);
    // The value comes first and the key second in set(). This choice is what leads to the web
    // address checked below.
    fixture.preferences->set(QStringLiteral("outlookWeb"), core::MeetingComposer::preferenceKey);
    auto model = fixture.make(nine);
    model->setTitle(QStringLiteral("Plan"));
    model->setTeamsMeeting(true);
    model->saveEvent();
    // No scheduler run is needed, because the link is opened within saveEvent() itself.
    ASSERT_EQ(fixture.opener->opened.size(), 1u);
    EXPECT_EQ(fixture.opener->opened[0].host(), QStringLiteral("outlook.office.com"));
    // The meeting is left to the composer. Storing it here too would give the user two events.
    EXPECT_TRUE(fixture.service->createdMeetings.empty());
    EXPECT_EQ(fixture.closes, 1);
}

TEST(EventEditorSaving, AComposeLinkNothingTookKeepsTheWindowWithAnError) {
    EditorFixture fixture(prague);
    // Nothing accepts the link, so the event exists nowhere but in this window. Closing it would
    // lose what was typed.
    fixture.opener->accepts = false;
    auto model = fixture.make(nine);
    model->setTitle(QStringLiteral("Plan"));
    model->setTeamsMeeting(true);
    model->saveEvent();
    EXPECT_EQ(fixture.closes, 0);
    EXPECT_TRUE(model->isErrorVisible());
}

// Invitations.

struct Invitation {
    // One fixture for all saves of a test, so preferences and recorded mails carry over from one
    // save to the next. That is how being asked only once can be checked.
    EditorFixture fixture{prague};

    // Creates a new event with one invitee in the calendar and returns its model.
    std::unique_ptr<EventEditorViewModel> save(const char* calendarId) {
        // An answer with no values still counts as a successful create. The invitation is only
        // reached after one.
        fixture.service->meetingAnswer = core::MeetingResult{};
        auto model = fixture.make(nine);
        model->setTitle(QStringLiteral("Plan"));
        model->setSelectedCalendarId(QString::fromUtf8(calendarId));
        model->setAttendeesText(QStringLiteral("ana@example.com"));
        model->saveEvent();
        // Runs the create and then the invitation that follows it, so both are over when the model
        // is returned.
        fixture.scheduler->start();
        return model;
    }
};

TEST(EventEditorSaving, TheOrganizerIsAskedOnceAndWithoutAnAnswerTheInvitePublishes) {
    Invitation invitation;
    auto first = invitation.save("home");
    // The composer has no organizer answer set, which stands for the user skipping the question.
    EXPECT_EQ(invitation.fixture.composer->questions, 1);
    ASSERT_EQ(invitation.fixture.composer->composed.size(), 1u);
    // Refers into the composed list, which the second save makes longer. Use it only before then,
    // as the list may move its elements.
    const InviteMail& mail = invitation.fixture.composer->composed[0];
    EXPECT_EQ(mail.recipients, QStringList{QStringLiteral("ana@example.com")});
    // With no organizer to reply to, the calendar file is published rather than sent as a request.
    EXPECT_TRUE(mail.ics.contains(QStringLiteral("METHOD:PUBLISH")));
    EXPECT_EQ(first->lastInvite(), mail);
    EXPECT_EQ(invitation.fixture.closes, 1);

    auto second = invitation.save("home");
    // The count is still 1: the skipped question was remembered in the shared preferences, while
    // the second mail went out all the same.
    EXPECT_EQ(invitation.fixture.composer->questions, 1);
    EXPECT_EQ(invitation.fixture.composer->composed.size(), 2u);
}

// The typed answer may carry a name. Only the address between the angle brackets is stored, and
// having one turns the invitation into a request.
TEST(EventEditorSaving, AnAnsweredOrganizerMakesARequestAndIsRemembered) {
    Invitation invitation;
    invitation.fixture.composer->organizerAnswer = QStringLiteral("It is me <me@example.com>");
    invitation.save("home");
    ASSERT_EQ(invitation.fixture.composer->composed.size(), 1u);
    EXPECT_TRUE(invitation.fixture.composer->composed[0].ics.contains(QStringLiteral("METHOD:REQUEST")));
    EXPECT_EQ(InviteOrganizer(invitation.fixture.preferences).stored(),
              QStringLiteral("me@example.com"));
}

// The program ending with the organizer question open is no Skip: the event the question
// followed stays created, but no invitation goes out and nothing is remembered of the
// question, so it is asked again at the next invitation.
TEST(EventEditorSaving, AnOrganizerQuestionCancelledByTheProgramsEndSendsAndStoresNothing) {
    Invitation invitation;
    // The question ends without any answer at all, which must not be treated like an empty one.
    invitation.fixture.composer->cancelsQuestion = true;
    auto model = invitation.save("home");
    EXPECT_EQ(invitation.fixture.composer->questions, 1);
    // The create comes before the question, so cancelling the question can't undo the event.
    EXPECT_EQ(invitation.fixture.service->createdMeetings.size(), 1u);
    EXPECT_TRUE(invitation.fixture.composer->composed.empty());
    EXPECT_TRUE(invitation.fixture.composer->notSentNotices.empty());
    EXPECT_EQ(model->lastInvite(), std::nullopt);
    const LocalStorageProvider preferences(invitation.fixture.preferences);
    // Read from the preferences themselves. A skip would have been remembered, so a false here is
    // what lets the next invitation ask again.
    EXPECT_FALSE(preferences.inviteEmailAsked.value());
    EXPECT_EQ(preferences.inviteEmail.value(), std::nullopt);
}

TEST(EventEditorSaving, AMicrosoftCalendarSendsNoMailAndAsksNothing) {
    Invitation invitation;
    invitation.fixture.service->account =
        core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
    // Lets this calendar take invitees itself. They then travel in the draft, and a mail on top
    // would invite them a second time.
    invitation.fixture.service->attendeeCalendars = {QStringLiteral("ms:team")};
    invitation.save("ms:team");
    ASSERT_EQ(invitation.fixture.service->createdMeetings.size(), 1u);
    EXPECT_EQ(invitation.fixture.service->createdMeetings[0].attendees.size(), 1u);
    EXPECT_EQ(invitation.fixture.composer->questions, 0);
    EXPECT_TRUE(invitation.fixture.composer->composed.empty());
}

TEST(EventEditorSaving, AMailNobodyTookIsReportedWithTheNotice) {
    Invitation invitation;
    invitation.fixture.composer->composeResult = false;
    auto model = invitation.save("home");
    ASSERT_EQ(invitation.fixture.composer->notSentNotices.size(), 1u);
    // The model keeps the same notice that was given to the composer, so the two can't tell the
    // user different things.
    EXPECT_EQ(model->inviteNotice(), invitation.fixture.composer->notSentNotices[0]);
    EXPECT_EQ(invitation.fixture.closes, 1); // the event itself was saved
}

} // namespace
} // namespace orvo::app
