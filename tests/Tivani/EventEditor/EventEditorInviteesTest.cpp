/*
 * Covers the invitee field of the event editor, from splitting the typed text up to what the model
 * offers, keeps and allows. The free functions cut the text into pieces and find the one still
 * being typed; the model builds on that piece to search for people and to replace it when a
 * suggestion is picked. Time is moved by hand through the fixture's scheduler, so the search delay
 * is tested to the millisecond without waiting.
 */
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EventEditor/AttendeeField.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orvo::app {
namespace {

using namespace std::chrono_literals;
using platform::Calendar;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");

// Without a name this is an invitee known only by a typed address.
core::MeetingAttendee person(const char* email, std::optional<QString> name = std::nullopt) {
    return core::MeetingAttendee{std::move(name), QString::fromUtf8(email)};
}

TEST(AttendeeField, PendingPartAndRebuiltField) {
    struct Case {
        const char* text;
        std::optional<qsizetype> pending;
    };
    const Case cases[] = {
        {"ana@example.com; Bob", 1},
        {"Bob, ana@example.com", 0},
        {"ana@example.com, ", std::nullopt},
        {"", std::nullopt},
        {"Bo, , ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pendingQueryIndex(attendeePieces(QString::fromUtf8(c.text))), c.pending) << c.text;
    // The field ends in a separator after the last address, so the next name can be typed straight
    // on. Unfinished text goes last and gets no separator.
    EXPECT_EQ(attendeeField({QStringLiteral("a@x.io")}, {}), QStringLiteral("a@x.io, "));
    EXPECT_EQ(attendeeField({QStringLiteral("a@x.io")}, {QStringLiteral("Bob")}),
              QStringLiteral("a@x.io, Bob"));
    EXPECT_EQ(attendeeField({}, {}), QString());
    // Commas aside, semicolons separate too; empty pieces are dropped and spaces and tabs trimmed.
    EXPECT_EQ(attendeeParts(QStringLiteral(" a@x.io ;;\tBob ")),
              (QStringList{QStringLiteral("a@x.io"), QStringLiteral("Bob")}));
}

TEST(EventEditorInvitees, PickingReplacesThePendingNameAndKeepsTheName) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 12, 17, 9));
    model->setAttendeesText(QStringLiteral("ana@example.com, Bob"));
    // The field shows just the address, so "Bob Stone" can't be read back from the text: the model
    // has to remember the name for `attendees()`.
    model->pickSuggestion(person("bob@example.com", QStringLiteral("Bob Stone")));
    EXPECT_EQ(model->attendeesText(), QStringLiteral("ana@example.com, bob@example.com, "));
    const std::vector<core::MeetingAttendee> expected = {
        person("ana@example.com"), person("bob@example.com", QStringLiteral("Bob Stone"))};
    EXPECT_EQ(model->attendees(), expected);
    // Nothing is pending after the trailing separator, so this pick is appended rather than
    // replacing anything.
    model->pickSuggestion(person("cy@example.com"));
    EXPECT_EQ(model->attendeesText(),
              QStringLiteral("ana@example.com, bob@example.com, cy@example.com, "));
}

// Addresses are compared without regard to case, and the spelling typed first in the field wins,
// even over the one in the title.
TEST(EventEditorInvitees, AnAddressTypedTwiceOrAlsoInTheTitleIsOneInvitee) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 12, 17, 9));
    model->setTitle(QStringLiteral("Sync with ANA@example.com"));
    model->setAttendeesText(QStringLiteral("ana@Example.com, Ana@example.com"));
    const std::vector<core::MeetingAttendee> expected = {person("ana@Example.com")};
    EXPECT_EQ(model->attendees(), expected);
}

TEST(EventEditorInvitees, SuggestionsWaitAQuarterSecondAndLeaveOutTheInvited) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 12, 17, 9));
    auto directory = std::make_shared<test::FakeAttendeeDirectory>();
    directory->people = {person("bob@example.com", QStringLiteral("Bob")),
                         person("bobby@example.com", QStringLiteral("Bobby"))};
    fixture.service->attendeeSearchResults = {person("bob.stone@contoso.com", QStringLiteral("Bob Stone"))};
    model->setAttendeeDirectory(directory);

    model->setAttendeesText(QStringLiteral("B"));
    fixture.scheduler->advanceBy(1s);
    EXPECT_TRUE(directory->queries.isEmpty()); // one character asks nobody

    // Each edit restarts the wait. "Bo" is dropped after 100 ms; had its timer kept running, it
    // would have been searched 150 ms into the next step. "Bob" is still silent at 249 ms and is
    // searched at 250 ms.
    model->setAttendeesText(QStringLiteral("bobby@example.com, Bo"));
    fixture.scheduler->advanceBy(100ms);
    model->setAttendeesText(QStringLiteral("bobby@example.com, Bob"));
    fixture.scheduler->advanceBy(249ms);
    EXPECT_TRUE(directory->queries.isEmpty());
    fixture.scheduler->advanceBy(1ms);
    fixture.scheduler->start();
    // Just the pending piece is searched for, not the whole field, and both sources get the same
    // query.
    EXPECT_EQ(directory->queries, QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(fixture.service->attendeeSearches, QStringList{QStringLiteral("Bob")});
    // The service's results come before the directory's. Bobby is left out because his address is
    // already in the field.
    const std::vector<core::MeetingAttendee> expected = {
        person("bob.stone@contoso.com", QStringLiteral("Bob Stone")),
        person("bob@example.com", QStringLiteral("Bob"))};
    EXPECT_EQ(model->attendeeSuggestions(), expected);

    model->setSelectedCalendarId(QStringLiteral("ms:team")); // no invitations without an account
    // The clock is not advanced here: the suggestions must be gone at once, not after the delay.
    model->setAttendeesText(QStringLiteral("bobby@example.com, Bob"));
    EXPECT_TRUE(model->attendeeSuggestions().empty());
}

// Teams makes the difference for "ms:team" without an account: with it invitees are allowed,
// without it they are not. An account doesn't help when no calendar is chosen.
TEST(EventEditorInvitees, TeamsAndInvitationEligibilityForANewEvent) {
    struct Case {
        const char* name;
        std::optional<QString> calendar;
        bool account;
        bool teams;
        bool canInvite;
    };
    const Case cases[] = {
        {"system calendar", QStringLiteral("home"), false, false, true},
        {"system calendar with account", QStringLiteral("home"), true, true, true},
        {"Microsoft calendar with account", QStringLiteral("ms:team"), true, false, true},
        {"Microsoft calendar, no account, Teams", QStringLiteral("ms:team"), false, true, true},
        {"Microsoft calendar, no account", QStringLiteral("ms:team"), false, false, false},
        {"no calendar, account", std::nullopt, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture(prague);
        if (c.account)
            fixture.service->account = core::MicrosoftAccount{QStringLiteral("Me"),
                                                              QStringLiteral("me@contoso.com"),
                                                              std::nullopt};
        // "home" is not listed, yet its rows expect invitations to be possible, so a system
        // calendar must not depend on this list.
        fixture.service->attendeeCalendars = {QStringLiteral("ms:team")};
        auto model = fixture.make(wallTime(prague, 2026, 12, 17, 9));
        model->setSelectedCalendarId(c.calendar);
        model->setTeamsMeeting(c.teams);
        EXPECT_EQ(model->canInviteAttendees(), c.canInvite);
    }
}

TEST(EventEditorInvitees, WithoutAnAccountTeamsIsComposedOutsideAndTheHintSaysWhere) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 12, 17, 9));
    EXPECT_TRUE(model->canUseTeams());
    EXPECT_EQ(model->teamsHint(), std::nullopt);
    model->setTeamsMeeting(true);
    // Stops the test if there is no hint, since the next line dereferences it.
    ASSERT_TRUE(model->teamsHint());
    EXPECT_TRUE(model->teamsHint()->contains(QStringLiteral("Teams")));
    // The hint follows the chosen composer: it is read again after the override and has to name
    // Outlook.
    model->setComposerOverride(core::MeetingComposer::outlookWeb);
    EXPECT_TRUE(model->teamsHint()->contains(QStringLiteral("Outlook")));
}

} // namespace
} // namespace orvo::app
