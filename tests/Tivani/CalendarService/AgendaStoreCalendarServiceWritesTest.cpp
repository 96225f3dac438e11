/*
 * Subscribes to the calendar service's writes, plus a few lookups, and checks which fake received
 * each call and what came back to the subscriber. Each test builds its own fixture, prepares
 * results, failures or gates on the fakes, subscribes through record, then reads the fakes' logs.
 * That order matters: work starts on subscription and streams deliver at once, so anything
 * prepared later would come too late. Tests that need a write still in progress hold a gate and
 * open it themselves, and the quitting test moves virtual time instead of waiting.
 */
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/UnexpectedError.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace std::chrono_literals;

using orvo::app::UnexpectedError;
using orvo::core::CalendarSourceError;
using orvo::core::EventDeletionScope;
using orvo::core::EventStatus;
using orvo::core::EventUpdate;
using orvo::core::MeetingAttendee;
using orvo::core::MeetingDraft;
using orvo::core::MeetingResult;
using orvo::test::at;
using orvo::test::CalendarServiceFixture;
using orvo::test::caught;
using orvo::test::FakeCalendarSource;
using orvo::test::FakeCall;
using orvo::test::messageOf;
using orvo::test::record;

namespace {

// Only the calendar id varies between callers, since it alone decides which source receives the
// meeting; title and times are fixed filler.
MeetingDraft draftIn(QString calendarId) {
    MeetingDraft draft;
    draft.title = QStringLiteral("Planning");
    draft.calendarId = std::move(calendarId);
    draft.start = at(3600);
    draft.end = at(7200);
    return draft;
}

// --- reminders ---

TEST(AgendaStoreCalendarServiceWrites, NewRemindersGoStraightToTheLocalSourceAsGiven) {
    CalendarServiceFixture fixture;
    auto created = record(fixture.service->createReminder("Pagar conta", "R1", at(86400), true,
                                                          QStringLiteral("boleto")));
    EXPECT_TRUE(created.completed());
    // Asserting the size stops the test here if nothing arrived, before element 0 is read from an
    // empty list.
    ASSERT_EQ(fixture.local->newReminders.size(), 1u);
    const auto& reminder = fixture.local->newReminders[0];
    EXPECT_EQ(reminder.title, QStringLiteral("Pagar conta"));
    EXPECT_EQ(reminder.calendarId, QStringLiteral("R1"));
    EXPECT_EQ(reminder.date, at(86400));
    EXPECT_TRUE(reminder.isAllDay);
    EXPECT_EQ(reminder.notes, QStringLiteral("boleto"));
}

TEST(AgendaStoreCalendarServiceWrites, ReminderWritesFailAsTheLocalSideTellsOrWithoutOne) {
    struct Case {
        const char* what;
        bool withLocal;
        bool reschedule;
        // Null means the fake has no failure to report, so in those rows the error has to come
        // from the missing local source.
        std::exception_ptr localFailure;
        QString message;
        // Tells the two error types apart, which the message cannot do because messageOf reads it
        // from either one. Without a local source, creating gives an UnexpectedError while
        // rescheduling gives a CalendarSourceError.
        bool isUnexpected;
    } cases[] = {
        {"a new reminder without a local source", false, false, nullptr,
         "Missing calendar for reminders", true},
        {"rescheduling without a local source", false, true, nullptr,
         CalendarSourceError::notFound("o lembrete", "the reminder").message(), false},
        {"an unknown list, as the source says", true, false,
         std::make_exception_ptr(
             CalendarSourceError::notFound("a lista de lembretes", "the reminder list")),
         CalendarSourceError::notFound("a lista de lembretes", "the reminder list").message(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switching local off only keeps the fake from being handed to the service. The fixture
        // still owns it, so the failure can be set on it in every row.
        CalendarServiceFixture fixture({.local = c.withLocal});
        fixture.local->reminderFailure = c.localFailure;
        auto write = c.reschedule
                         ? record(fixture.service->rescheduleReminder("T1", at(0), false))
                         : record(fixture.service->createReminder("x", "R9", at(0), false, {}));
        EXPECT_FALSE(write.completed());
        EXPECT_EQ(messageOf(write.error()), c.message);
        EXPECT_EQ(caught<UnexpectedError>(write.error()).has_value(), c.isUnexpected);
    }
}

TEST(AgendaStoreCalendarServiceWrites, ReschedulingAndCompletingReachTheirSides) {
    CalendarServiceFixture fixture;
    auto moved = record(fixture.service->rescheduleReminder("T1", at(500), false));
    // Passing false reopens the reminder, so the flag must arrive as false and not be taken as a
    // plain "complete" request.
    auto reopened = record(fixture.service->completeReminder("T2", false));

    EXPECT_TRUE(moved.completed());
    EXPECT_TRUE(reopened.completed());
    // The two operations end in different fakes: rescheduling goes to the local backend given to
    // the service, completion to the local source behind the store.
    ASSERT_EQ(fixture.local->reschedulings.size(), 1u);
    EXPECT_EQ(fixture.local->reschedulings[0].to, at(500));
    ASSERT_EQ(fixture.localSource->completions.size(), 1u);
    EXPECT_EQ(fixture.localSource->completions[0].id, QStringLiteral("T2"));
    EXPECT_FALSE(fixture.localSource->completions[0].complete);
}

// --- events ---

TEST(AgendaStoreCalendarServiceWrites, EventWritesReachTheSourceTheirIdentifierNames) {
    struct Case {
        const char* what;
        QString id;
        bool toMicrosoft;
        // The id the source should see once routing is done: "ms:M1" goes to the Microsoft fake as
        // "M1", while "E1" has no prefix and reaches the local fake unchanged.
        QString rawId;
    } cases[] = {
        {"a Microsoft event", "ms:M1", true, "M1"},
        {"a local event", "E1", false, "E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        EventUpdate update;
        update.title = QStringLiteral("Novo");
        auto answered =
            record(fixture.service->changeEventStatus(c.id, at(60), EventStatus::maybe));
        auto deleted =
            record(fixture.service->deleteEvent(c.id, at(60), EventDeletionScope::futureEvents));
        auto updated = record(
            fixture.service->updateEvent(c.id, at(60), update, EventDeletionScope::thisEvent));
        EXPECT_TRUE(answered.completed() && deleted.completed() && updated.completed());

        // The two fakes have different types, so one branch is cast to their shared base to give
        // the conditional a common type.
        FakeCalendarSource& chosen =
            c.toMicrosoft ? static_cast<FakeCalendarSource&>(*fixture.microsoftSource)
                          : *fixture.localSource;
        FakeCalendarSource& other = c.toMicrosoft
                                        ? static_cast<FakeCalendarSource&>(*fixture.localSource)
                                        : *fixture.microsoftSource;
        ASSERT_EQ(chosen.responses.size(), 1u);
        EXPECT_EQ(chosen.responses[0].eventId, c.rawId);
        EXPECT_EQ(chosen.responses[0].status, EventStatus::maybe);
        ASSERT_EQ(chosen.deletions.size(), 1u);
        EXPECT_EQ(chosen.deletions[0].occurrence, at(60));
        EXPECT_EQ(chosen.deletions[0].scope, EventDeletionScope::futureEvents);
        ASSERT_EQ(chosen.updates.size(), 1u);
        EXPECT_EQ(chosen.updates[0].update, update);
        // Looks at the whole call log, not just the three write lists, so a write sent to both
        // sources fails here.
        EXPECT_TRUE(other.calls.empty());
    }
}

TEST(AgendaStoreCalendarServiceWrites, SubscribingTwiceDeletesTwice) {
    CalendarServiceFixture fixture;
    // Building the stream must not delete anything yet. Each subscription then runs the deletion
    // again, so callers should subscribe once per intended write.
    auto deletion = fixture.service->deleteEvent("E1", at(0), EventDeletionScope::thisEvent);
    EXPECT_TRUE(fixture.localSource->deletions.empty());
    auto first = record(deletion);
    auto second = record(deletion);
    EXPECT_EQ(fixture.localSource->deletions.size(), 2u);
}

TEST(AgendaStoreCalendarServiceWrites, AStoreErrorArrivesUnchanged) {
    CalendarServiceFixture fixture;
    // The failure is set on the Microsoft fake, so it is met only if the "ms:" id is routed there.
    fixture.microsoftSource->failWith(FakeCall::updateEvent,
                                      CalendarSourceError::readOnly("Compartilhado"));
    auto updated = record(
        fixture.service->updateEvent("ms:M1", at(0), EventUpdate{}, EventDeletionScope::thisEvent));
    // Compares the typed error, not its text: if the service wrapped it in another type, caught
    // would find no CalendarSourceError and the comparison would fail.
    EXPECT_EQ(caught<CalendarSourceError>(updated.error()),
              CalendarSourceError::readOnly("Compartilhado"));
}

TEST(AgendaStoreCalendarServiceWrites, NewMeetingsGoToTheDraftsCalendarsSource) {
    struct Case {
        const char* what;
        QString calendarId;
        bool toMicrosoft;
    } cases[] = {
        {"a Microsoft calendar", "ms:CAL", true},
        {"a local calendar", "E1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        const MeetingResult made{QUrl(QStringLiteral("https://teams.example/l/meetup-join/1")),
                                 QStringLiteral("N1"), QStringLiteral("X1")};
        // Both fakes return the same result, so the returned value says nothing about routing; the
        // creations lists below settle that.
        fixture.microsoftSource->creationResult = made;
        fixture.localSource->creationResult = made;

        auto created = record(fixture.service->createMeeting(draftIn(c.calendarId)));

        EXPECT_EQ(created.values(), std::vector{made});
        const auto& chosen =
            c.toMicrosoft ? fixture.microsoftSource->creations : fixture.localSource->creations;
        const auto& other =
            c.toMicrosoft ? fixture.localSource->creations : fixture.microsoftSource->creations;
        EXPECT_EQ(chosen.size(), 1u);
        EXPECT_TRUE(other.empty());
    }
}

TEST(AgendaStoreCalendarServiceWrites, ADisposedMeetingCreationDeliversNothingAfterwards) {
    CalendarServiceFixture fixture;
    // Must be held before subscribing, otherwise the creation would finish inside record and leave
    // nothing to dispose.
    const auto gate = fixture.microsoftSource->hold(FakeCall::createEvent);
    auto created = record(fixture.service->createMeeting(draftIn("ms:CAL")));
    created.dispose();
    gate->open();
    // Covers value, error and completion alike: disposing silences the subscriber, but does not
    // cancel the store's work.
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(fixture.microsoftSource->creations.size(), 1u) << "the store call runs to its end";
}

TEST(AgendaStoreCalendarServiceWrites, SeriesRecurrenceComesFromTheStore) {
    CalendarServiceFixture fixture;
    const auto weekly = orvo::core::EventRecurrence::weekly();
    fixture.microsoftSource->seriesRecurrence = weekly;
    auto microsoft = record(fixture.service->seriesRecurrence("ms:M1"));
    auto local = record(fixture.service->seriesRecurrence("E1"));
    EXPECT_EQ(microsoft.values(), std::vector{std::optional(weekly)});
    // A local event without a recurrence still yields one value, an empty optional, rather than a
    // stream with no values.
    EXPECT_EQ(local.values(),
              std::vector<std::optional<orvo::core::EventRecurrence>>{std::nullopt});
    EXPECT_EQ(fixture.microsoftSource->recurrenceRequests, QStringList{"M1"});
}

TEST(AgendaStoreCalendarServiceWrites, AttendeeSearchAsksTheMicrosoftDirectoryAsTyped) {
    CalendarServiceFixture fixture;
    const MeetingAttendee ana{QStringLiteral("Ana"), QStringLiteral("ana@contoso.example")};
    fixture.microsoft->people = {ana};
    auto found = record(fixture.service->searchAttendees(QStringLiteral(" An")));
    EXPECT_EQ(found.values(), std::vector<std::vector<MeetingAttendee>>{{ana}});
    // The leading space is kept, which shows the query is passed on untrimmed.
    EXPECT_EQ(fixture.microsoft->searches, QStringList{" An"});
}

TEST(AgendaStoreCalendarServiceWrites, AttendeeSearchWithoutADirectoryFindsNobody) {
    CalendarServiceFixture fixture({.microsoft = false});
    auto found = record(fixture.service->searchAttendees(QString()));
    // The parentheses make one element: a single delivery holding an empty list, which differs
    // from no delivery at all.
    EXPECT_EQ(found.values(), std::vector<std::vector<MeetingAttendee>>(1));
    EXPECT_TRUE(found.completed());
}

TEST(AgendaStoreCalendarServiceWrites, EveryOperationRefreshesTheSnapshotWhenItEnds) {
    CalendarServiceFixture fixture;
    // A failing write is used so that the refresh is shown to happen on the error path too.
    fixture.localSource->failWith(FakeCall::respond, CalendarSourceError::readOnly("Casa"));
    // Signing in only changes the fake and announces nothing, so the account can become visible
    // below only through the refresh that ends the write.
    fixture.signIn();
    auto answered = record(fixture.service->changeEventStatus("E1", at(0), EventStatus::declined));
    ASSERT_TRUE(answered.error());
    EXPECT_TRUE(fixture.service->microsoftAccount()) << "refreshed after the failed write";
}

TEST(AgendaStoreCalendarServiceWrites, ARunningWriteOutlivesItsService) {
    CalendarServiceFixture fixture;
    const auto gate = fixture.localSource->hold(FakeCall::deleteEvent);
    auto deleted = record(fixture.service->deleteEvent("E1", at(0), EventDeletionScope::thisEvent));
    // Drops the fixture's reference while the deletion is still held. The running write has to
    // keep what it needs alive by itself, and its completion must still reach the subscriber.
    fixture.service.reset();
    gate->open();
    EXPECT_TRUE(deleted.completed());
}

// --- quitting ---

TEST(AgendaStoreCalendarServiceWrites, QuittingWaitsBrieflyForWritesInFlight) {
    struct Case {
        const char* what;
        // Empty means no write is started. Otherwise it is the virtual time at which the gate
        // opens: 1s gives true at 1s without using up the limit, while 10s gives false at 3s, when
        // the limit runs out.
        std::optional<std::chrono::seconds> writeEndsAfter;
        std::chrono::seconds answeredAt;
        bool finished;
    } cases[] = {
        {"nothing running: at once", std::nullopt, 0s, true},
        {"the write ends within the limit", 1s, 1s, true},
        {"the write outlasts the limit", 10s, 3s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        const auto gate = fixture.localSource->hold(FakeCall::updateEvent);
        std::optional<orvo::test::Recording<orvo::platform::rx::Unit>> write;
        orvo::platform::rx::Disposable ending;
        if (c.writeEndsAfter) {
            write.emplace(
                fixture.service
                    ->updateEvent("E1", at(0), EventUpdate{}, EventDeletionScope::thisEvent)
                    .asObservable());
            // The screen that started it is gone: the write still counts.
            write->dispose();
            ending =
                fixture.scheduler->scheduleRelative(*c.writeEndsAfter, [gate] { gate->open(); });
        }
        // Optional, so that never being answered differs from being answered at time zero, which
        // the first row expects.
        std::optional<std::chrono::nanoseconds> answeredAt;
        std::vector<bool> answers;
        auto waiting =
            fixture.service
                ->finishWritesInFlight(orvo::app::CalendarServiceProviding::quitWaitLimit)
                .subscribe([&](bool finished) {
                    answers.push_back(finished);
                    answeredAt = fixture.scheduler->clock();
                });
        // Runs past the 10s row's gate opening, so a second answer sent when the late write
        // finally ends would show up in answers.
        fixture.scheduler->advanceBy(20s);
        EXPECT_EQ(answers, std::vector{c.finished});
        EXPECT_EQ(answeredAt, std::chrono::nanoseconds(c.answeredAt));
    }
}

TEST(AgendaStoreCalendarServiceWrites, ReadsAreNotWaitedFor) {
    CalendarServiceFixture fixture;
    const auto gate = fixture.localSource->hold(FakeCall::calendars);
    auto read = record(fixture.service->calendars());
    auto finished = record(fixture.service->finishWritesInFlight(3s));
    // The virtual clock has not moved, so this answer came at once although the calendars read is
    // still held.
    EXPECT_EQ(finished.values(), std::vector{true});
    gate->open();
}

} // namespace
