/*
 * Exercises the reading side of the agenda store with fake sources: which sources are asked, with
 * which raw ids, and how their answers are joined. Event reads run on the sources at the same
 * time, while calendar lists are read one source after the other. A failing source does not make
 * the read throw; its error is kept under its kind beside whatever the other source gave. The last
 * tests cover change notices and the end of the registrations. Gates on the fakes hold an answer
 * back so that the order of calls can be seen.
 */
#include "RoridoDizi/Store/AgendaStore.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaFetch;
using orvo::core::AgendaStore;
using orvo::core::CalendarID;
using orvo::core::CalendarSourceError;
using orvo::core::CalendarSourceKind;
using orvo::core::EventType;
using orvo::test::agendaItem;
using orvo::test::at;
using orvo::test::calendarNamed;
using orvo::test::caught;
using orvo::test::FakeCall;
using orvo::test::FakeLocalSource;
using orvo::test::FakeMicrosoftSource;
using orvo::test::idsOf;
using orvo::test::StoreFixture;
using orvo::test::waitForOutcome;

namespace {

const std::vector<CalendarID> bothCalendars = {CalendarID::eventKit("home"),
                                               CalendarID::microsoft("work")};

// Dereferencing the value requires the read itself to succeed. That holds even when a source
// fails, because source errors are part of the fetch and not exceptions.
AgendaFetch readEvents(AgendaStore& store, std::vector<CalendarID> calendars = bothCalendars) {
    return *waitForOutcome(store.events(at(0), at(86400), std::move(calendars))).value;
}

// A store keeps one source per kind, the first it is given, and skips null entries. A second local
// source is neither registered with nor read.
TEST(AgendaStoreReads, KeepsOnlyTheFirstSourceOfEachKind) {
    auto first = std::make_shared<FakeLocalSource>();
    auto second = std::make_shared<FakeLocalSource>();
    auto microsoft = std::make_shared<FakeMicrosoftSource>();
    second->calendarList = {calendarNamed("x", "Ignored")};
    first->calendarList = {calendarNamed("home", "Home")};

    // Microsoft comes first here on purpose: the kinds are then expected in the order given, not
    // in a fixed order.
    AgendaStore store({microsoft, nullptr, first, second});

    EXPECT_EQ(store.sourceKinds(),
              (std::vector{CalendarSourceKind::microsoft, CalendarSourceKind::eventKit}));
    EXPECT_EQ(store.source(CalendarSourceKind::eventKit), first);
    EXPECT_TRUE(first->isObserved());
    EXPECT_FALSE(second->isObserved());
    EXPECT_EQ(second->observations, 0);

    const auto calendars = waitForOutcome(store.calendars()).value;
    ASSERT_EQ(calendars->calendars.size(), 1u);
    EXPECT_EQ(calendars->calendars[0].title, QStringLiteral("Home"));
    // The ignored source has no observer, so its notice must not lead the store to call it.
    second->notifyChange();
    EXPECT_TRUE(second->calls.empty());
}

// An empty list means no calendars, not all calendars. Having nothing to read counts as a complete
// answer.
TEST(AgendaStoreReads, AnEmptyCalendarListAsksNoSourceAndIsComplete) {
    StoreFixture fixture;
    const AgendaFetch fetch = readEvents(*fixture.store, {});
    EXPECT_TRUE(fetch.events.empty());
    EXPECT_TRUE(fetch.isComplete());
    EXPECT_TRUE(fixture.local->calls.empty());
    EXPECT_TRUE(fixture.microsoft->calls.empty());
}

TEST(AgendaStoreReads, AsksBothSourcesAtOnceAndMergesWhateverOrderTheyAnswerIn) {
    StoreFixture fixture;
    fixture.local->eventList = {agendaItem("copy", "Sync", 1000, 2000, "X-1"),
                                agendaItem("own", "Dentist", 3000, 4000)};
    fixture.microsoft->eventList = {agendaItem("ms:m", "Sync", 1000, 2000, "X-1")};
    // A held call stops inside the fake until its gate opens, which makes it possible to see who
    // has been called while nobody has answered.
    const auto localGate = fixture.local->hold(FakeCall::events);
    const auto microsoftGate = fixture.microsoft->hold(FakeCall::eventsReportingGaps);

    // The task is kept and not yet waited for. It has to have started by itself, since the gates
    // are checked before anything else runs it.
    auto read = fixture.store->events(at(0), at(86400), bothCalendars);
    // Both sources are working before either answers.
    EXPECT_EQ(localGate->waiting(), 1u);
    EXPECT_EQ(microsoftGate->waiting(), 1u);

    // Microsoft answers first, yet the local event leads the result. "copy" is dropped because it
    // shares X-1 with "ms:m", so "own" and "ms:m" remain.
    microsoftGate->open();
    localGate->open();
    const AgendaFetch fetch = *waitForOutcome(std::move(read)).value;
    EXPECT_EQ(idsOf(fetch.events), (std::vector<QString>{"own", "ms:m"}));
    EXPECT_TRUE(fetch.isComplete());
}

TEST(AgendaStoreReads, PassesEachSourceItsRawCalendarIdsInTheOrderGiven) {
    StoreFixture fixture;
    readEvents(*fixture.store, {CalendarID::eventKit("b"), CalendarID::microsoft("m1"),
                                CalendarID::eventKit("a"), CalendarID::eventKit("b")});

    // One request per source carries all of its ids. The repeated "b" is passed on as it is, so
    // the list is neither sorted nor freed of duplicates.
    EXPECT_EQ(fixture.local->eventRequests, (std::vector<QStringList>{{"b", "a", "b"}}));
    EXPECT_EQ(fixture.microsoft->eventRequests, (std::vector<QStringList>{{"m1"}}));
    // A source that reports gaps is never asked for plain events.
    EXPECT_EQ(fixture.microsoft->calls, std::vector{FakeCall::eventsReportingGaps});
}

TEST(AgendaStoreReads, SourcesWithoutRequestedCalendarsOrWithoutASourceAreNotAsked) {
    StoreFixture onlyLocal(true, false);
    const AgendaFetch fetch = readEvents(*onlyLocal.store, {CalendarID::microsoft("work")});
    // A calendar whose source the store does not have is skipped without a failure, so the fetch
    // still counts as complete.
    EXPECT_TRUE(fetch.isComplete());
    EXPECT_TRUE(onlyLocal.local->calls.empty());

    StoreFixture both;
    readEvents(*both.store, {CalendarID::microsoft("work")});
    EXPECT_TRUE(both.local->calls.empty());
}

// Merging needs both answers. When Microsoft fails, "copy" stays in the list although it has a
// Microsoft twin, because dropping it would leave the meeting out altogether.
TEST(AgendaStoreReads, KeepsEachSourcesFailureBesideTheOtherSourcesEvents) {
    struct Case {
        const char* what;
        bool localFails;
        bool microsoftFails;
        std::vector<QString> events;
        std::vector<CalendarSourceKind> failed;
    } cases[] = {
        {"Microsoft fails: local events come unmerged",
         false,
         true,
         {"copy", "own"},
         {CalendarSourceKind::microsoft}},
        {"local fails: Microsoft events alone",
         true,
         false,
         {"ms:m"},
         {CalendarSourceKind::eventKit}},
        {"both fail",
         true,
         true,
         {},
         {CalendarSourceKind::eventKit, CalendarSourceKind::microsoft}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        fixture.local->eventList = {agendaItem("copy", "Sync", 1000, 2000, "X-1"),
                                    agendaItem("own", "Dentist", 3000, 4000)};
        fixture.microsoft->eventList = {agendaItem("ms:m", "Sync", 1000, 2000, "X-1")};
        // The two fakes fail on different calls, since the Microsoft source is read through the
        // call that also reports gaps.
        if (c.localFails)
            fixture.local->failWith(FakeCall::events, CalendarSourceError::readOnly("Home"));
        if (c.microsoftFails)
            fixture.microsoft->failWith(FakeCall::eventsReportingGaps,
                                        CalendarSourceError::unsupported("ler"));

        const AgendaFetch fetch = readEvents(*fixture.store);
        EXPECT_EQ(idsOf(fetch.events), c.events);
        std::vector<CalendarSourceKind> failed;
        for (const auto& [kind, error] : fetch.failures)
            failed.push_back(kind);
        // The kinds are compared in the order the failures are iterated, so when both sources fail
        // the local kind has to come first.
        EXPECT_EQ(failed, c.failed);
        EXPECT_FALSE(fetch.isComplete());
        if (c.microsoftFails) {
            // The stored exception is unpacked to show that it is the source's own error and not
            // one made up by the store.
            const auto error =
                caught<CalendarSourceError>(fetch.failures.at(CalendarSourceKind::microsoft));
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, CalendarSourceError::unsupported("ler"));
        }
    }
}

TEST(AgendaStoreReads, ReportsTheCalendarsASourceCouldNotReadCompletely) {
    StoreFixture fixture;
    fixture.microsoft->eventList = {agendaItem("ms:m", "Sync", 1000, 2000)};
    // The source names its gaps by raw id. The store has to turn "shared" back into a Microsoft
    // calendar id before it reports it.
    fixture.microsoft->missingCalendars = {"shared"};

    const AgendaFetch fetch = readEvents(
        *fixture.store, {CalendarID::microsoft("work"), CalendarID::microsoft("shared")});
    EXPECT_EQ(idsOf(fetch.events), std::vector<QString>{"ms:m"});
    // A gap is not a failure: the events that could be read are kept and the failures stay empty,
    // but the fetch is no longer complete.
    EXPECT_EQ(fetch.incomplete, (std::unordered_set{CalendarID::microsoft("shared")}));
    EXPECT_TRUE(fetch.failures.empty());
    EXPECT_FALSE(fetch.isComplete());
}

// Unlike events, calendar lists are read in turn, so the result needs no sorting to put the local
// calendars before the Microsoft one.
TEST(AgendaStoreReads, CalendarsAreReadSourceBySourceAndFailuresKeptPerKind) {
    StoreFixture fixture;
    fixture.local->calendarList = {calendarNamed("home", "Home"), calendarNamed("kids", "Kids")};
    fixture.microsoft->calendarList = {calendarNamed("ms:work", "Work")};
    // While the local source is held, the second source must not have been called yet.
    const auto localGate = fixture.local->hold(FakeCall::calendars);

    auto read = fixture.store->calendars();
    // The Microsoft source waits for the local one.
    EXPECT_FALSE(fixture.microsoft->wasCalled(FakeCall::calendars));
    localGate->open();
    const auto calendars = *waitForOutcome(std::move(read)).value;
    ASSERT_EQ(calendars.calendars.size(), 3u);
    EXPECT_EQ(calendars.calendars[2].title, QStringLiteral("Work"));
    EXPECT_TRUE(calendars.failures.empty());

    // The same store is read again after the local source starts to fail. The failure does not end
    // the loop over the sources, so "Work" is still returned.
    fixture.local->failWith(FakeCall::calendars, CalendarSourceError::notFound("x", "x"));
    const auto partial = *waitForOutcome(fixture.store->calendars()).value;
    ASSERT_EQ(partial.calendars.size(), 1u);
    EXPECT_EQ(partial.calendars[0].title, QStringLiteral("Work"));
    EXPECT_TRUE(partial.failures.contains(CalendarSourceKind::eventKit));
    EXPECT_FALSE(partial.failures.contains(CalendarSourceKind::microsoft));
}

TEST(AgendaStoreReads, RemindersComeFromSourcesThatKeepThemForTheirOwnLists) {
    struct Case {
        const char* what;
        std::optional<std::vector<CalendarID>> lists;
        // The outer list has one entry per call and the inner optional is the argument of that
        // call. {nullopt} is one call for every list, while {} is no call at all.
        std::vector<std::optional<QStringList>> localAsked;
        std::vector<QString> reminders;
    } cases[] = {
        {"no list means every list", std::nullopt, {std::nullopt}, {"r"}},
        {"the local lists' raw ids",
         std::vector{CalendarID::microsoft("work"), CalendarID::eventKit("errands")},
         {QStringList{"errands"}},
         {"r"}},
        {"only Microsoft lists ask nobody", std::vector{CalendarID::microsoft("work")}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture fixture;
        fixture.local->reminderList = {
            agendaItem("r", "Buy milk", 1000, 1000, {}, EventType::reminder(false))};

        const auto fetch = *waitForOutcome(fixture.store->reminders(at(5000), c.lists)).value;
        EXPECT_EQ(idsOf(fetch.events), c.reminders);
        EXPECT_EQ(fixture.local->reminderRequests, c.localAsked);
        // The Microsoft fake keeps no reminders. It must not be called even in the row that names
        // one of its lists.
        EXPECT_TRUE(fixture.microsoft->calls.empty());
        EXPECT_TRUE(fetch.isComplete());
    }
}

TEST(AgendaStoreReads, AReminderFailureIsKeptUnderItsKind) {
    StoreFixture fixture;
    fixture.local->failWith(FakeCall::reminders,
                            CalendarSourceError::notFound("o lembrete", "the reminder"));
    const auto fetch = *waitForOutcome(fixture.store->reminders(at(5000), std::nullopt)).value;
    EXPECT_TRUE(fetch.events.empty());
    EXPECT_EQ(caught<CalendarSourceError>(fetch.failures.at(CalendarSourceKind::eventKit)),
              CalendarSourceError::notFound("o lembrete", "the reminder"));
    // A failed source belongs under failures alone. The incomplete set is for calendars that were
    // read with gaps.
    EXPECT_TRUE(fetch.incomplete.empty());
}

TEST(AgendaStoreReads, EverySourceNoticeIsAnnouncedOnceWhileNoWriteRuns) {
    StoreFixture fixture;
    // The stream is opened before the notices and read after them, so it has to keep both until
    // somebody asks.
    auto stream = fixture.store->changeStream();
    fixture.local->notifyChange();
    fixture.microsoft->notifyChange();
    EXPECT_EQ(fixture.signals, 2);

    // The generator is taken by value so that it lives as long as the coroutine that reads it.
    const auto readTwo = [](QCoro::AsyncGenerator<std::monostate> changes) -> QCoro::Task<int> {
        int seen = 0;
        auto next = co_await changes.begin();
        // The count is raised before the next element is awaited. After the first notice seen is 1
        // and the loop waits for another; after the second it is 2 and the loop ends, since
        // waiting for a third would never finish.
        while (next != changes.end() && ++seen < 2)
            co_await ++next;
        co_return seen;
    };
    EXPECT_EQ(waitForOutcome(readTwo(std::move(stream))).value, 2);
}

TEST(AgendaStoreReads, ReleasingTheStoreEndsItsSourceRegistrations) {
    StoreFixture fixture;
    EXPECT_TRUE(fixture.local->isObserved());
    // The observation is released before the store, and then the registrations with both sources
    // must be gone. A later notice reaches nobody, so the count stays at 0.
    fixture.observation.reset();
    fixture.store.reset();
    EXPECT_FALSE(fixture.local->isObserved());
    EXPECT_FALSE(fixture.microsoft->isObserved());
    fixture.local->notifyChange();
    EXPECT_EQ(fixture.signals, 0);
}

} // namespace
