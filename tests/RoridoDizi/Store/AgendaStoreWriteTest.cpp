/*
 * Exercises the writing side of the agenda store with fake sources. A write is routed by the
 * prefix of its id; on success the store invalidates that source, raises the write generation and
 * announces one change. Source notices that arrive while a write runs are held back, and what
 * becomes of them depends on how the writes end. A local event that wants a Teams meeting takes an
 * extra step: the Microsoft source makes the meeting first and its link goes into the local save.
 * The last tests ask for recurrence, which is a read and changes no counter.
 */
#include "RoridoDizi/Store/AgendaStore.h"

#include "RoridoDizi/Meetings/MeetingInvite.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "RoridoDizi/Store/OrphanedOnlineMeetingError.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Store/StoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QUrl>

using orvo::core::AgendaStore;
using orvo::core::CalendarSource;
using orvo::core::CalendarSourceError;
using orvo::core::CalendarSourceKind;
using orvo::core::EventDeletionScope;
using orvo::core::EventRecurrence;
using orvo::core::EventStatus;
using orvo::core::EventUpdate;
using orvo::core::MeetingDraft;
using orvo::core::MeetingInvite;
using orvo::core::MeetingResult;
using orvo::core::OrphanedOnlineMeetingError;
using orvo::test::at;
using orvo::test::caught;
using orvo::test::FakeCalendarSource;
using orvo::test::FakeCall;
using orvo::test::FakeLocalSource;
using orvo::test::FakeMicrosoftSource;
using orvo::test::ScopedEnvironment;
using orvo::test::StoreFixture;
using orvo::test::waitForOutcome;

namespace {

const QUrl joinLink(QStringLiteral("https://teams.example.com/l/meetup-join/19%3Ameeting"));

// Each field that the store may pass on or alter is filled. The calendar id alone decides whether
// the draft goes to the Microsoft or the local source.
MeetingDraft teamsDraft(QString calendarId) {
    MeetingDraft draft;
    draft.title = QStringLiteral("Planning");
    draft.calendarId = std::move(calendarId);
    draft.start = at(3600);
    draft.end = at(7200);
    draft.notes = QStringLiteral("Agenda: budget");
    draft.isTeamsMeeting = true;
    return draft;
}

// All other fields stay unset, which in an update means no change and not an empty value.
EventUpdate teamsOn() {
    EventUpdate update;
    update.isTeamsMeeting = true;
    return update;
}

// Runs a write to its end and gives its exception, or null when it succeeded, so a false result
// means success.
std::exception_ptr errorOf(QCoro::Task<void> write) {
    return waitForOutcome(std::move(write)).error;
}

// --- routing ---

TEST(AgendaStoreWrites, RouteEachEventByItsIdentifiersPrefixWithTheRawId) {
    struct Case {
        const char* what;
        QString id;
        bool toMicrosoft;
        QString rawId;
    } cases[] = {
        {"a Microsoft id loses its prefix", "ms:AAMkAG=", true, "AAMkAG="},
        {"any other id is the local source's own", "E1:2024", false, "E1:2024"},
        {"the prefix is case-sensitive", "MS:x", false, "MS:x"},
        {"the bare prefix leaves an empty raw id", "ms:", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        // One branch is cast to the shared base class, because the conditional operator finds no
        // common type for two sibling classes.
        FakeCalendarSource& chosen =
            c.toMicrosoft ? static_cast<FakeCalendarSource&>(*fixture.microsoft) : *fixture.local;
        FakeCalendarSource& other =
            c.toMicrosoft ? static_cast<FakeCalendarSource&>(*fixture.local) : *fixture.microsoft;
        EventUpdate update;
        update.title = QStringLiteral("Renamed");

        AgendaStore& store = *fixture.store;
        // The three writes use the times 100, 200 and 300 and different scopes, so a mixed-up
        // argument would show in the records.
        EXPECT_FALSE(
            errorOf(store.updateEvent(c.id, at(100), update, EventDeletionScope::futureEvents)));
        EXPECT_FALSE(errorOf(store.deleteEvent(c.id, at(200), EventDeletionScope::thisEvent)));
        EXPECT_FALSE(errorOf(store.respond(c.id, at(300), EventStatus::declined)));

        // The record is indexed right below, so the test has to stop if the call never arrived.
        ASSERT_EQ(chosen.updates.size(), 1u);
        EXPECT_EQ(chosen.updates[0].id, c.rawId);
        EXPECT_EQ(chosen.updates[0].occurrence, at(100));
        // The update is passed on untouched: it does not ask for Teams, so nothing is added to it.
        EXPECT_EQ(chosen.updates[0].update, update);
        EXPECT_EQ(chosen.updates[0].scope, EventDeletionScope::futureEvents);
        ASSERT_EQ(chosen.deletions.size(), 1u);
        EXPECT_EQ(chosen.deletions[0].id, c.rawId);
        EXPECT_EQ(chosen.deletions[0].scope, EventDeletionScope::thisEvent);
        ASSERT_EQ(chosen.responses.size(), 1u);
        EXPECT_EQ(chosen.responses[0].eventId, c.rawId);
        EXPECT_EQ(chosen.responses[0].status, EventStatus::declined);
        EXPECT_TRUE(other.calls.empty());

        // Each successful write invalidates the source it went to once and leaves the other one
        // alone. Three writes make three invalidations, generation 3 and three signals.
        EXPECT_EQ(chosen.invalidations, 3);
        EXPECT_EQ(other.invalidations, 0);
        EXPECT_EQ(store.writeGeneration(), 3);
        EXPECT_EQ(fixture.signals, 3);
    }
}

TEST(AgendaStoreWrites, CreateEventGoesToTheCalendarsSourceWithTheRawCalendarId) {
    StoreFixture fixture;
    fixture.microsoft->creationResult = {joinLink, QStringLiteral("AAMk"), QStringLiteral("UID")};
    MeetingDraft draft = teamsDraft(QStringLiteral("ms:work"));

    const auto result = waitForOutcome(fixture.store->createEvent(draft)).value;
    EXPECT_EQ(result, fixture.microsoft->creationResult);
    ASSERT_EQ(fixture.microsoft->creations.size(), 1u);
    // The raw id is passed beside the draft, while the draft itself still says "ms:work".
    EXPECT_EQ(fixture.microsoft->creations[0].calendarId, QStringLiteral("work"));
    // The Microsoft source attaches its own Teams meeting: the draft goes as it is.
    EXPECT_EQ(fixture.microsoft->creations[0].draft, draft);
    EXPECT_TRUE(fixture.microsoft->meetingRequests.empty());
    EXPECT_EQ(fixture.microsoft->invalidations, 1);
    EXPECT_EQ(fixture.signals, 1);
}

// Reminders are not routed by prefix. An id such as "ms:r1" goes to the local source whole, with
// nothing cut off.
TEST(AgendaStoreWrites, CompletingAReminderAlwaysGoesToTheLocalSourceWithTheIdAsGiven) {
    StoreFixture fixture;
    EXPECT_FALSE(errorOf(fixture.store->completeReminder(QStringLiteral("ms:r1"), true)));

    ASSERT_EQ(fixture.local->completions.size(), 1u);
    EXPECT_EQ(fixture.local->completions[0].id, QStringLiteral("ms:r1"));
    EXPECT_TRUE(fixture.local->completions[0].complete);
    EXPECT_TRUE(fixture.microsoft->calls.empty());
    EXPECT_EQ(fixture.local->invalidations, 1);
    EXPECT_EQ(fixture.store->writeGeneration(), 1);
    EXPECT_EQ(fixture.signals, 1);
}

// The source is looked up before the write is counted. A lookup that fails later would leave a
// running write behind, and notices would be held back for it.
TEST(AgendaStoreWrites, AMissingSourceFailsWithNotFoundBeforeAnythingElseHappens) {
    // Names the sources the store is built with. The last value is a local source of the plain
    // kind, which does not offer reminders.
    enum class Kept { localOnly, microsoftOnly, nothing, localWithoutReminders };
    struct Case {
        const char* what;
        Kept kept;
        // A plain function pointer is enough because the lambdas capture nothing, and so a
        // coroutine started by one of them does not depend on a closure that has to stay alive.
        QCoro::Task<void> (*write)(AgendaStore&);
        QString subject;
        QString subjectInEnglish;
    } cases[] = {
        {"updating a Microsoft event", Kept::localOnly,
         [](AgendaStore& store) -> QCoro::Task<void> {
             co_await store.updateEvent("ms:e", at(0), {}, EventDeletionScope::thisEvent);
         },
         "o evento", "the event"},
        {"deleting a Microsoft event", Kept::localOnly,
         [](AgendaStore& store) { return store.deleteEvent("ms:e", at(0), {}); }, "o evento",
         "the event"},
        {"answering a Microsoft event", Kept::localOnly,
         [](AgendaStore& store) { return store.respond("ms:e", at(0), EventStatus::accepted); },
         "o evento", "the event"},
        {"updating a local event", Kept::microsoftOnly,
         [](AgendaStore& store) {
             // This update also asks for a Teams meeting. With the local source missing it has to
             // fail before the meeting is made, which the empty call list of the Microsoft fake
             // confirms.
             return store.updateEvent("e", at(0), teamsOn(), EventDeletionScope::thisEvent);
         },
         "o evento", "the event"},
        {"creating in a Microsoft calendar", Kept::localOnly,
         [](AgendaStore& store) -> QCoro::Task<void> {
             // Creation returns a result, so it is awaited inside a coroutine of its own to fit
             // the table's task without a value.
             co_await store.createEvent(teamsDraft("ms:work"));
         },
         "o calendário ms:work", "the calendar ms:work"},
        {"completing a reminder without a local source", Kept::microsoftOnly,
         [](AgendaStore& store) { return store.completeReminder("r", true); }, "o lembrete",
         "the reminder"},
        {"completing a reminder without any source", Kept::nothing,
         [](AgendaStore& store) { return store.completeReminder("r", true); }, "o lembrete",
         "the reminder"},
        {"completing a reminder where the local source keeps none", Kept::localWithoutReminders,
         [](AgendaStore& store) { return store.completeReminder("r", true); }, "o lembrete",
         "the reminder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three fakes are made for each row, although at most one goes into the store. The
        // others show that nothing outside the store is called.
        auto local = std::make_shared<FakeLocalSource>();
        auto microsoft = std::make_shared<FakeMicrosoftSource>();
        auto plainLocal = std::make_shared<FakeCalendarSource>(CalendarSourceKind::eventKit);
        std::vector<std::shared_ptr<CalendarSource>> sources;
        switch (c.kept) {
        case Kept::localOnly:
            sources = {local};
            break;
        case Kept::microsoftOnly:
            sources = {microsoft};
            break;
        case Kept::nothing:
            break;
        case Kept::localWithoutReminders:
            sources = {plainLocal};
            break;
        }
        AgendaStore store(sources);
        int signals = 0;
        const auto observation = store.observeChanges([&signals] { ++signals; });

        const auto error = caught<CalendarSourceError>(errorOf(c.write(store)));
        // Both wordings are compared. For a calendar the subject includes the id with its prefix,
        // as in "the calendar ms:work".
        EXPECT_EQ(error, CalendarSourceError::notFound(c.subject, c.subjectInEnglish));
        EXPECT_EQ(signals, 0);
        EXPECT_EQ(store.writeGeneration(), 0);
        EXPECT_TRUE(local->calls.empty());
        EXPECT_TRUE(microsoft->calls.empty());
        EXPECT_TRUE(plainLocal->calls.empty());
        // No write was counted as running: a notice is announced at once.
        local->notifyChange();
        microsoft->notifyChange();
        plainLocal->notifyChange();
        // All three fakes send a notice, but the store is registered only with those it was given.
        // The expected count is therefore 1, or 0 in the row without sources.
        EXPECT_EQ(signals, static_cast<int>(sources.size()));
    }
}

// --- change generations ---

TEST(AgendaStoreWrites, OverlappingSuccessfulWritesAnnounceOneChangeEachAndNoticesNone) {
    StoreFixture fixture;
    // The gate holds both updates, so the two writes overlap before either can end.
    const auto gate = fixture.local->hold(FakeCall::updateEvent);
    auto first = fixture.store->updateEvent("a", at(0), {}, EventDeletionScope::thisEvent);
    auto second = fixture.store->updateEvent("b", at(0), {}, EventDeletionScope::thisEvent);

    // Neither notice is announced while writes are running, whichever source it comes from.
    fixture.local->notifyChange();
    fixture.microsoft->notifyChange();
    EXPECT_EQ(fixture.signals, 0);

    gate->open();
    // Opening the gate lets both writes finish at once. Each announces itself, and the two notices
    // held back add nothing: the total is 2 and not 4.
    EXPECT_EQ(fixture.signals, 2);
    EXPECT_EQ(fixture.store->writeGeneration(), 2);
    EXPECT_EQ(fixture.local->invalidations, 2);
    EXPECT_TRUE(waitForOutcome(std::move(first)).finished);
    EXPECT_TRUE(waitForOutcome(std::move(second)).finished);

    // No write is running any more, so a notice is passed on directly again.
    fixture.local->notifyChange();
    EXPECT_EQ(fixture.signals, 3);
}

TEST(AgendaStoreWrites, ASuccessfulWriteIsAnnouncedWhileAnotherStillRuns) {
    StoreFixture fixture;
    const auto slow = fixture.microsoft->hold(FakeCall::deleteEvent);
    const auto fast = fixture.local->hold(FakeCall::deleteEvent);
    auto running = fixture.store->deleteEvent("ms:a", at(0), EventDeletionScope::thisEvent);
    auto finishing = fixture.store->deleteEvent("b", at(0), EventDeletionScope::thisEvent);

    // The local delete ends while the Microsoft one is still held. Its success is announced
    // without waiting, and only its own source has been invalidated.
    fast->open();
    EXPECT_EQ(fixture.signals, 1);
    EXPECT_EQ(fixture.store->writeGeneration(), 1);
    EXPECT_EQ(fixture.microsoft->invalidations, 0);
    slow->open();
    EXPECT_EQ(fixture.signals, 2);
    EXPECT_TRUE(waitForOutcome(std::move(running)).finished);
    EXPECT_TRUE(waitForOutcome(std::move(finishing)).finished);
}

// A failed write announces nothing of its own, but it must not swallow a notice held back
// meanwhile. That notice is passed on when the last running write fails; a success that comes
// later covers it with its own announcement.
TEST(AgendaStoreWrites, AFailedWriteAnnouncesOnlyANoticeHeldBackWhenItIsTheLastToEnd) {
    enum class Other { none, succeeds, fails };
    struct Case {
        const char* what;
        bool notice;
        Other other;
        // These are running totals, first after the failing write has ended and then after the
        // other one. With a notice and two failures they are 0 and 1, because the first failure
        // still leaves a write running.
        int signalsAfterFailure;
        int signalsAtEnd;
    } cases[] = {
        {"alone, without a notice: silent", false, Other::none, 0, 0},
        {"alone, after a notice: that notice", true, Other::none, 1, 1},
        {"not last, after a notice: the later success announces", true, Other::succeeds, 0, 1},
        {"not last, after a notice: the last failure announces it", true, Other::fails, 0, 1},
        {"not last, without a notice: only the success", false, Other::succeeds, 0, 1},
        {"two failures without a notice: silent", false, Other::fails, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        const auto failingGate = fixture.local->hold(FakeCall::deleteEvent);
        // Hold and failure are set on the same call, so the delete first waits at the gate and
        // then throws.
        fixture.local->failWith(FakeCall::deleteEvent, CalendarSourceError::readOnly("Home"));
        const auto otherGate = fixture.microsoft->hold(FakeCall::respond);
        if (c.other == Other::fails)
            fixture.microsoft->failWith(FakeCall::respond, CalendarSourceError::unsupported("x"));

        auto failing = fixture.store->deleteEvent("e", at(0), EventDeletionScope::thisEvent);
        std::optional<QCoro::Task<void>> other;
        // The second write goes to the other source. The held notice therefore has to be kept for
        // the whole store and not per source.
        if (c.other != Other::none)
            other = fixture.store->respond("ms:e", at(0), EventStatus::accepted);
        if (c.notice)
            fixture.local->notifyChange();
        EXPECT_EQ(fixture.signals, 0);

        failingGate->open();
        EXPECT_EQ(fixture.signals, c.signalsAfterFailure);
        // In the rows without a second write nobody waits at this gate, and opening it changes
        // nothing.
        otherGate->open();
        EXPECT_EQ(fixture.signals, c.signalsAtEnd);
        EXPECT_EQ(fixture.store->writeGeneration(), c.other == Other::succeeds ? 1 : 0);
        // The failed delete was the local source's only write, so nothing there has become stale.
        EXPECT_EQ(fixture.local->invalidations, 0);

        // The source's own error, unchanged.
        EXPECT_EQ(caught<CalendarSourceError>(waitForOutcome(std::move(failing)).error),
                  CalendarSourceError::readOnly("Home"));
        // The outcome is not examined; waiting just lets the second task finish before the fixture
        // goes away.
        if (other)
            waitForOutcome(std::move(*other));
        // Every count is back: the next notice is announced at once.
        fixture.microsoft->notifyChange();
        EXPECT_EQ(fixture.signals, c.signalsAtEnd + 1);
    }
}

// A dropped task detaches: the write goes on to its end and still brings the counts back.
TEST(AgendaStoreWrites, AWriteWhoseTaskWasDroppedStillEndsAndAnnounces) {
    StoreFixture fixture;
    const auto gate = fixture.local->hold(FakeCall::respond);
    // The returned task is discarded right away, while the call inside the fake is still held.
    fixture.store->respond("e", at(0), EventStatus::maybe);
    fixture.local->notifyChange();
    EXPECT_EQ(fixture.signals, 0);

    gate->open();
    // The write succeeds and announces itself, which also covers the notice from before. Hence one
    // signal and not two.
    EXPECT_EQ(fixture.signals, 1);
    EXPECT_EQ(fixture.store->writeGeneration(), 1);
    fixture.local->notifyChange();
    EXPECT_EQ(fixture.signals, 2);
}

// The write may not rely on the store after a suspension, because the store can be gone by then.
// It has to finish its work with what it holds itself.
TEST(AgendaStoreWrites, AWriteThatOutlivesTheStoreEndsWithoutIt) {
    StoreFixture fixture;
    const auto gate = fixture.local->hold(FakeCall::updateEvent);
    auto write = fixture.store->updateEvent("e", at(0), teamsOn(), EventDeletionScope::thisEvent);
    // The store is destroyed while the update is still held in the local source.
    fixture.store.reset();

    gate->open();
    EXPECT_TRUE(waitForOutcome(std::move(write)).finished);
    // The source is invalidated although the store no longer exists, so the running write must
    // keep its own hold on the source.
    EXPECT_EQ(fixture.local->invalidations, 1);
}

// --- online meetings for local events ---

TEST(AgendaStoreWrites, ATeamsEventInALocalCalendarCarriesTheNewMeetingsLink) {
    // The order is meeting first, then event. The link can go into the event only once the meeting
    // exists.
    StoreFixture fixture;
    fixture.microsoft->joinURL = joinLink;
    fixture.local->creationResult = {std::nullopt, QStringLiteral("E-1"), QStringLiteral("UID-1")};
    const MeetingDraft draft = teamsDraft(QStringLiteral("home"));

    const auto result = waitForOutcome(fixture.store->createEvent(draft)).value;

    // The meeting takes its subject and both times from the draft, in a single request.
    EXPECT_EQ(fixture.microsoft->meetingRequests,
              (std::vector<FakeMicrosoftSource::MeetingRequest>{
                  {QStringLiteral("Planning"), at(3600), at(7200)}}));
    ASSERT_EQ(fixture.local->creations.size(), 1u);
    // The expected draft differs from the given one in two fields, the link and the notes. The
    // Teams flag stays set.
    MeetingDraft expected = draft;
    expected.url = joinLink;
    // The invitation is built from the draft's own notes, so "Agenda: budget" is an input and is
    // not simply replaced by the link.
    expected.notes = MeetingInvite::notes(draft.notes, joinLink);
    EXPECT_EQ(fixture.local->creations[0].draft, expected);
    EXPECT_EQ(fixture.local->creations[0].calendarId, QStringLiteral("home"));
    // The local source returned no link, so the store has to add it to the result. Both ids come
    // from the local source unchanged.
    EXPECT_EQ(result, (MeetingResult{joinLink, QStringLiteral("E-1"), QStringLiteral("UID-1")}));
    EXPECT_EQ(fixture.local->invalidations, 1);
    // Making the meeting is a step of the local write. It neither invalidates the Microsoft source
    // nor counts as a second change.
    EXPECT_EQ(fixture.microsoft->invalidations, 0);
    EXPECT_EQ(fixture.signals, 1);
}

// The fake is given no link, so the meeting request succeeds and returns nothing to add. The event
// is still saved, without an invitation in its notes.
TEST(AgendaStoreWrites, AMeetingWithoutALinkLeavesTheDraftAsItIs) {
    StoreFixture fixture;
    fixture.local->creationResult = {std::nullopt, QStringLiteral("E-1"), std::nullopt};
    const MeetingDraft draft = teamsDraft(QStringLiteral("home"));

    const auto result = waitForOutcome(fixture.store->createEvent(draft)).value;
    EXPECT_EQ(fixture.microsoft->meetingRequests.size(), 1u);
    ASSERT_EQ(fixture.local->creations.size(), 1u);
    EXPECT_EQ(fixture.local->creations[0].draft, draft);
    EXPECT_EQ(result, (MeetingResult{std::nullopt, QStringLiteral("E-1"), std::nullopt}));
}

// In each row the event is created all the same. A Teams wish that cannot be met is no error, and
// the draft goes to the local source with its flag as it was.
TEST(AgendaStoreWrites, NoOnlineMeetingIsMadeWhenNoProviderCanOrTheDraftWantsNone) {
    struct Case {
        const char* what;
        bool withMicrosoft;
        bool signedIn;
        bool teams;
    } cases[] = {
        {"signed out", true, false, true},
        {"no Microsoft source", false, true, true},
        {"no Teams wanted", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument decides whether the store gets the Microsoft source. The fake is
        // there in either case, so it can be set up and checked.
        StoreFixture fixture(true, c.withMicrosoft);
        fixture.microsoft->signedIn = c.signedIn;
        fixture.microsoft->joinURL = joinLink;
        fixture.local->creationResult = {std::nullopt, QStringLiteral("E-1"), std::nullopt};
        MeetingDraft draft = teamsDraft(QStringLiteral("home"));
        draft.isTeamsMeeting = c.teams;

        const auto result = waitForOutcome(fixture.store->createEvent(draft)).value;
        EXPECT_TRUE(fixture.microsoft->meetingRequests.empty());
        ASSERT_EQ(fixture.local->creations.size(), 1u);
        EXPECT_EQ(fixture.local->creations[0].draft, draft);
        EXPECT_EQ(result, fixture.local->creationResult);
    }
}

// When the meeting cannot be made, the local save must not be tried, or the user would get an
// event without the meeting it was meant to have.
TEST(AgendaStoreWrites, AFailedOnlineMeetingCreatesNoEvent) {
    StoreFixture fixture;
    fixture.microsoft->failWith(FakeCall::createOnlineMeeting,
                                CalendarSourceError::unsupported("Teams"));
    // This notice comes before the write starts and is announced at once.
    fixture.local->notifyChange();
    const auto gate = fixture.microsoft->hold(FakeCall::createOnlineMeeting);
    auto create = fixture.store->createEvent(teamsDraft(QStringLiteral("home")));
    // The write is now waiting for the meeting, so this notice is held back. The write already
    // counts as running in that step, before the local source is called.
    fixture.local->notifyChange();
    gate->open();

    const auto outcome = waitForOutcome(std::move(create));
    EXPECT_EQ(caught<CalendarSourceError>(outcome.error),
              CalendarSourceError::unsupported("Teams"));
    EXPECT_TRUE(fixture.local->creations.empty());
    EXPECT_EQ(fixture.store->writeGeneration(), 0);
    EXPECT_EQ(fixture.local->invalidations, 0);
    // The first notice at once, the one held back during the write when it failed.
    EXPECT_EQ(fixture.signals, 2);
}

// By the time the local save fails, the online meeting exists already. The error therefore carries
// the link along with the cause of the failure, so that the meeting is not lost from sight.
TEST(AgendaStoreWrites, ALocalSaveThatFailsAfterTheMeetingWasMadeTellsOfTheMeeting) {
    // The message is compared word for word, so the language is set for this test and restored
    // when the object goes out of scope.
    const ScopedEnvironment english{{"LANGUAGE", "en_US"}, {"LANG", "en_US.UTF-8"}};
    StoreFixture fixture;
    fixture.microsoft->joinURL = joinLink;
    fixture.local->failWith(FakeCall::createEvent, CalendarSourceError::readOnly("Home"));
    fixture.local->failWith(FakeCall::updateEvent, CalendarSourceError::readOnly("Home"));

    const auto created = waitForOutcome(fixture.store->createEvent(teamsDraft("home"))).error;
    const auto updated =
        errorOf(fixture.store->updateEvent("e", at(0), teamsOn(), EventDeletionScope::thisEvent));

    // Creating and updating take the same path here and have to give the same kind of error.
    for (const auto& error : {created, updated}) {
        const auto orphaned = caught<OrphanedOnlineMeetingError>(error);
        ASSERT_TRUE(orphaned);
        EXPECT_EQ(orphaned->joinURL(), joinLink);
        // The source's error is kept whole inside the new one, so a caller can still tell why the
        // save failed.
        EXPECT_EQ(caught<CalendarSourceError>(orphaned->saveError()),
                  CalendarSourceError::readOnly("Home"));
        // The text joins three parts: the message of the save error, a blank line with the
        // sentence about the meeting, and the link in its encoded form.
        EXPECT_EQ(orphaned->message(),
                  QStringLiteral("The calendar Home does not accept changes.\n\n"
                                 "The Teams meeting was already created: ") +
                      QString::fromUtf8(joinLink.toEncoded()));
    }
    // Each of the two attempts made a meeting of its own, though neither was saved.
    EXPECT_EQ(fixture.microsoft->meetingRequests.size(), 2u);
    EXPECT_EQ(fixture.store->writeGeneration(), 0);
    EXPECT_EQ(fixture.signals, 0);
}

// An update may leave out the title and the times, but a meeting needs a start and an end. The
// gaps are filled from the occurrence and a length of one hour, and a missing title becomes an
// empty subject.
TEST(AgendaStoreWrites, TurningTeamsOnForALocalEventMakesTheMeetingFirst) {
    const auto link = QString::fromUtf8(joinLink.toEncoded());
    const auto withNotes = [] {
        EventUpdate update = teamsOn();
        update.notes = QStringLiteral("Bring slides");
        return update;
    };
    // Only the values given are set, so a row can tell a field left out from one that was changed.
    const auto retimed = [](std::optional<QString> title, std::optional<double> start,
                            std::optional<double> end) {
        EventUpdate update = teamsOn();
        update.title = std::move(title);
        if (start)
            update.start = at(*start);
        if (end)
            update.end = at(*end);
        return update;
    };
    struct Case {
        const char* what;
        EventUpdate update;
        // The times follow from the update. With nothing set, the occurrence at 1000 gives 1000 to
        // 1000 + 3600 = 4600. A new start of 5000 gives 5000 to 8600, and an end of 6000 is used
        // as it is.
        FakeMicrosoftSource::MeetingRequest meeting;
        // Unset means that the update leaves the saved notes alone. The invitation is added only
        // where the update brings new notes, since the store would otherwise overwrite notes it
        // has not been given.
        std::optional<QString> notesSaved;
    } cases[] = {
        {"no title nor times: the occurrence, an hour, no subject",
         teamsOn(),
         {QString(), at(1000), at(4600)},
         std::nullopt},
        {"a new start alone: an hour from it",
         retimed(std::nullopt, 5000, std::nullopt),
         {QString(), at(5000), at(8600)},
         std::nullopt},
        {"title and both times",
         retimed(QStringLiteral("Review"), 5000, 6000),
         {QStringLiteral("Review"), at(5000), at(6000)},
         std::nullopt},
        {"new notes carry the invitation",
         withNotes(),
         {QString(), at(1000), at(4600)},
         MeetingInvite::notes(QStringLiteral("Bring slides"), joinLink)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        fixture.microsoft->joinURL = joinLink;

        EXPECT_FALSE(errorOf(
            fixture.store->updateEvent("e", at(1000), c.update, EventDeletionScope::futureEvents)));

        EXPECT_EQ(fixture.microsoft->meetingRequests, std::vector{c.meeting});
        ASSERT_EQ(fixture.local->updates.size(), 1u);
        EventUpdate expected = c.update;
        // The flag is taken out once the meeting is made, and the local source receives the link
        // instead.
        expected.isTeamsMeeting.reset();
        // An update holds the link as encoded text, unlike a draft, which holds a QUrl.
        expected.url = link;
        expected.notes = c.notesSaved;
        EXPECT_EQ(fixture.local->updates[0].update, expected);
        // The guessed meeting times do not leak into the save: the occurrence and the scope are
        // those of the call, and start and end stay unset if they were.
        EXPECT_EQ(fixture.local->updates[0].occurrence, at(1000));
        EXPECT_EQ(fixture.local->updates[0].scope, EventDeletionScope::futureEvents);
        EXPECT_EQ(fixture.signals, 1);
    }
}

// The store steps in only for a local event with Teams switched on. A Microsoft event keeps its
// flag, because its own source acts on it.
TEST(AgendaStoreWrites, AnUpdateThatNeedsNoMeetingGoesUnchanged) {
    struct Case {
        const char* what;
        QString id;
        bool teams;
        bool toMicrosoft;
    } cases[] = {
        {"a Microsoft event makes its own meeting", "ms:e", true, true},
        {"Teams switched off", "e", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        EventUpdate update;
        // False is a set value and not the same as unset. Switching Teams off has to reach the
        // local source like any other change.
        update.isTeamsMeeting = c.teams;
        EXPECT_FALSE(errorOf(
            fixture.store->updateEvent(c.id, at(0), update, EventDeletionScope::thisEvent)));
        const FakeCalendarSource& chosen =
            c.toMicrosoft ? static_cast<FakeCalendarSource&>(*fixture.microsoft) : *fixture.local;
        ASSERT_EQ(chosen.updates.size(), 1u);
        EXPECT_EQ(chosen.updates[0].update, update);
        EXPECT_TRUE(fixture.microsoft->meetingRequests.empty());
    }
}

// --- recurrence ---

TEST(AgendaStoreWrites, RecurrenceIsAskedOfTheMicrosoftSourceOnlyForMicrosoftIds) {
    enum class Kept { both, localOnly, plainMicrosoft };
    struct Case {
        const char* what;
        Kept kept;
        QString id;
        bool asked;
    } cases[] = {
        {"a Microsoft id, with the raw id", Kept::both, "ms:AAMk", true},
        {"a local id", Kept::both, "AAMk", false},
        {"no Microsoft source", Kept::localOnly, "ms:AAMk", false},
        {"a Microsoft source that cannot tell", Kept::plainMicrosoft, "ms:AAMk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto local = std::make_shared<FakeLocalSource>();
        auto microsoft = std::make_shared<FakeMicrosoftSource>();
        microsoft->seriesRecurrence = EventRecurrence::weekly();
        // A source of the Microsoft kind without the recurrence ability. The kind alone must not
        // be taken as proof that it can be asked.
        auto plain = std::make_shared<FakeCalendarSource>(CalendarSourceKind::microsoft);
        std::vector<std::shared_ptr<CalendarSource>> sources = {local};
        if (c.kept == Kept::both)
            sources.push_back(microsoft);
        if (c.kept == Kept::plainMicrosoft)
            sources.push_back(plain);
        AgendaStore store(sources);

        const auto answer = waitForOutcome(store.recurrence(c.id)).value;
        // Two optionals are nested: the outer one says that the task ended with a value, the inner
        // one whether a recurrence is known.
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.asked ? std::optional(EventRecurrence::weekly()) : std::nullopt);
        // The fake receives "AAMk" without the prefix. In the rows where it is not part of the
        // store, it must not have been asked at all.
        EXPECT_EQ(microsoft->recurrenceRequests, c.asked ? QStringList{"AAMk"} : QStringList{});
        EXPECT_TRUE(plain->calls.empty());
        // Asking is not a write, so the generation does not move.
        EXPECT_EQ(store.writeGeneration(), 0);
    }
}

// A missing source gives an empty answer, but a source that was asked and failed must not look the
// same, so its error is passed on to the caller.
TEST(AgendaStoreWrites, ARecurrenceErrorIsRethrownUnchanged) {
    StoreFixture fixture;
    fixture.microsoft->failWith(FakeCall::recurrence,
                                CalendarSourceError::notFound("o evento", "the event"));
    const auto outcome = waitForOutcome(fixture.store->recurrence("ms:e"));
    EXPECT_EQ(caught<CalendarSourceError>(outcome.error),
              CalendarSourceError::notFound("o evento", "the event"));
    EXPECT_EQ(fixture.signals, 0);
}

} // namespace
