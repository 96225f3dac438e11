/*
 * Checks the service that joins a local calendar store and a Microsoft account behind one set of
 * streams. The fixture supplies fake sources, storage, alerts and a hand-driven scheduler; a test
 * prepares them, calls make where the service has to start from that state, and records what the
 * streams deliver. Answers about accounts and default calendars come from a snapshot, which store
 * changes and finished reads refresh. Access requests are queued on the main thread, so their
 * effects show after runQueuedMainThreadWork. Throughout, a local failure reaches the caller,
 * while a Microsoft failure costs no more than its own calendars.
 */
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/UnexpectedError.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"

#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/calendarstore/CalendarStoreError.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace std::chrono_literals;

using orvo::app::CalendarEntityType;
using orvo::app::EventsReport;
using orvo::core::CalendarModel;
using orvo::core::CalendarSourceError;
using orvo::core::GraphCalendar;
using orvo::test::agendaItem;
using orvo::test::calendarNamed;
using orvo::test::CalendarServiceFixture;
using orvo::test::FakeCall;
using orvo::test::idsOf;
using orvo::test::messageOf;
using orvo::test::record;
using orvo::test::runQueuedMainThreadWork;

namespace {

// Leaving the providers out is not the same as an empty list: the first says nothing about online
// meetings, the second says that none is allowed.
GraphCalendar graphCalendar(QString id, std::optional<QStringList> providers = std::nullopt) {
    GraphCalendar calendar;
    calendar.id = std::move(id);
    calendar.name = QStringLiteral("Work");
    calendar.allowedOnlineMeetingProviders = std::move(providers);
    return calendar;
}

// Works on its own copy, so the calendar passed in stays writable.
CalendarModel readOnly(CalendarModel calendar) {
    calendar.allowsContentModifications = false;
    return calendar;
}

// Keeps the order of the calendars, so comparing the ids also checks which source comes first.
std::vector<QString> calendarIdsOf(const std::vector<CalendarModel>& calendars) {
    std::vector<QString> ids;
    for (const auto& calendar : calendars)
        ids.push_back(calendar.id);
    return ids;
}

// --- snapshot ---

TEST(AgendaStoreCalendarService, AnswersFromTheFirstSnapshotAtOnce) {
    CalendarServiceFixture fixture({.microsoft = false});
    fixture.signIn();
    fixture.microsoft->cached = {graphCalendar(QStringLiteral("AAA"))};
    fixture.microsoft->defaultId = QStringLiteral("AAA");
    // Account, cache and default are all in place before make, and no store change or queued work
    // follows, so the answers below can come from nothing but the first snapshot.
    fixture.make({});

    // Has to stop the test on failure, as the next line dereferences the optional.
    ASSERT_TRUE(fixture.service->microsoftAccount());
    EXPECT_EQ(fixture.service->microsoftAccount()->email, QStringLiteral("ana@contoso.example"));
    // The expected calendar goes through the same mapper as the real one. The mapped id carries
    // the ms: prefix, so AAA is asked for as ms:AAA below.
    EXPECT_EQ(fixture.service->defaultCalendar(CalendarEntityType::event),
              orvo::core::MicrosoftCalendarMapper::calendar(graphCalendar(QStringLiteral("AAA")),
                                                            QStringLiteral("ana@contoso.example")));
    EXPECT_TRUE(fixture.service->supportsAttendees(QStringLiteral("ms:AAA")));
}

TEST(AgendaStoreCalendarService, AStoreChangeRefreshesTheSnapshotBeforeScreensHearOfIt) {
    CalendarServiceFixture fixture;
    fixture.signIn();
    fixture.microsoft->cached = {graphCalendar(QStringLiteral("AAA"))};
    fixture.microsoft->defaultId = QStringLiteral("AAA");
    fixture.local->defaults[CalendarEntityType::event] = calendarNamed("E1", "Casa");
    fixture.make({});

    // Signs out in the source alone. The service still holds its old snapshot until the store
    // change is announced.
    fixture.microsoft->signedIn.reset();
    std::vector<bool> signedInWhenHeard;
    // Looks at the account from inside the notification. If listeners were told before the
    // snapshot was refreshed, this would record true.
    auto heard = fixture.service->dataChangeObservable().subscribe([&](const auto&) {
        signedInWhenHeard.push_back(fixture.service->microsoftAccount().has_value());
    });
    auto changes = record(fixture.service->changeObservable());
    fixture.announceStoreChange();

    EXPECT_EQ(signedInWhenHeard, std::vector<bool>{false});
    EXPECT_EQ(changes.values().size(), 1u);
    // With the account gone, the default moves from ms:AAA to the local E1.
    EXPECT_EQ(fixture.service->defaultCalendar(CalendarEntityType::event)->id,
              QStringLiteral("E1"));
}

// The source's own word is not enough: without an account there is no list to miss, so the last
// row expects false although the source reports a failure.
TEST(AgendaStoreCalendarService, CalendarListIsUnavailableOnlyWithAnAccount) {
    struct Case {
        const char* what;
        bool signedIn;
        bool sourceSaysUnavailable;
        bool expected;
    } cases[] = {
        {"signed in, list failed", true, true, true},
        {"signed in, list known", true, false, false},
        {"nobody signed in, whatever the source says", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        if (c.signedIn)
            fixture.signIn();
        fixture.microsoft->listUnavailable = c.sourceSaysUnavailable;
        fixture.make({});
        EXPECT_EQ(fixture.service->isCalendarListUnavailable(), c.expected);
    }
}

// Teams depends on the account, and a cached calendar can rule it out; attendees need an account
// and a Microsoft calendar. So E1 offers Teams without attendees, and ms:GONE, which the cache
// cannot speak for, gets both.
TEST(AgendaStoreCalendarService, TeamsAndAttendeesFollowTheAccountAndTheCachedCalendar) {
    const QStringList teams{QStringLiteral("teamsForBusiness")};
    struct Case {
        const char* what;
        bool signedIn;
        QString calendarId;
        bool teams;
        bool attendees;
    } cases[] = {
        {"no account", false, "ms:TEAMS", false, false},
        {"a local calendar with an account", true, "E1", true, false},
        {"a Microsoft calendar missing from the cache", true, "ms:GONE", true, true},
        {"a cached calendar that allows Teams", true, "ms:TEAMS", true, true},
        {"a cached calendar that does not", true, "ms:PLAIN", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        if (c.signedIn)
            fixture.signIn();
        fixture.microsoft->cached = {graphCalendar(QStringLiteral("TEAMS"), teams),
                                     graphCalendar(QStringLiteral("PLAIN"), QStringList{})};
        fixture.make({});
        EXPECT_EQ(fixture.service->supportsTeams(c.calendarId), c.teams);
        EXPECT_EQ(fixture.service->supportsAttendees(c.calendarId), c.attendees);
    }
}

// An account changes the default for events alone. With ms:AAA, E1 and R1 all available, events
// get ms:AAA and reminders get R1.
TEST(AgendaStoreCalendarService, DefaultCalendarPrefersTheCachedMicrosoftDefaultForEvents) {
    struct Case {
        const char* what;
        bool signedIn;
        bool withLocal;
        CalendarEntityType kind;
        std::optional<QString> expected;
    } cases[] = {
        {"events go to Microsoft when signed in", true, true, CalendarEntityType::event, "ms:AAA"},
        {"reminders always go to the local list", true, true, CalendarEntityType::reminder, "R1"},
        {"signed out, the local default", false, true, CalendarEntityType::event, "E1"},
        {"nothing without either", false, false, CalendarEntityType::event, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        if (c.signedIn)
            fixture.signIn();
        fixture.microsoft->cached = {graphCalendar(QStringLiteral("AAA"))};
        fixture.microsoft->defaultId = QStringLiteral("AAA");
        fixture.local->defaults[CalendarEntityType::event] = calendarNamed("E1", "Casa");
        fixture.local->defaults[CalendarEntityType::reminder] = calendarNamed("R1", "Lembretes");
        fixture.make({.local = c.withLocal});
        const auto chosen = fixture.service->defaultCalendar(c.kind);
        // Reduces the result to an optional id, so that the row with no calendar at all can be
        // compared in the same way as the others.
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.expected);
    }
}

// --- clock ---

TEST(AgendaStoreCalendarService, TheClockTicksEveryMinuteOnceAccessWasFirstRequested) {
    CalendarServiceFixture fixture;
    auto changes = record(fixture.service->changeObservable());
    auto dataChanges = record(fixture.service->dataChangeObservable());

    // Five minutes pass without a tick, because the clock has not been started by an access
    // request yet.
    fixture.scheduler->advanceBy(5min);
    EXPECT_TRUE(changes.values().empty());

    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    EXPECT_EQ(changes.values().size(), 1u) << "the access request's data change";
    fixture.scheduler->advanceBy(59s);
    EXPECT_EQ(changes.values().size(), 1u);
    fixture.scheduler->advanceBy(1s);
    EXPECT_EQ(changes.values().size(), 2u);
    EXPECT_EQ(fixture.microsoft->clockRefreshes, 1);

    // The count stands at 2. This request adds its access change and the next minute adds one
    // tick, which makes 4; a second clock started here would make it 5.
    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    fixture.scheduler->advanceBy(60s);
    EXPECT_EQ(changes.values().size(), 4u) << "one more access change and one tick, not two";
    EXPECT_EQ(fixture.microsoft->clockRefreshes, 2);
    EXPECT_EQ(dataChanges.values().size(), 2u) << "ticks are no data changes";
}

TEST(AgendaStoreCalendarService, TheClockStopsWithTheService) {
    CalendarServiceFixture fixture;
    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    // Destroys the service while its clock is running.
    fixture.service.reset();
    fixture.scheduler->advanceBy(2min);
    EXPECT_EQ(fixture.microsoft->clockRefreshes, 0);
    // Nothing may stay scheduled, or a later tick would run for a service that is gone.
    EXPECT_EQ(fixture.scheduler->pendingCount(), 0u);
}

// --- access ---

TEST(AgendaStoreCalendarService, AccessRequestAsksEventsThenRemindersAndAlwaysReloads) {
    CalendarServiceFixture fixture;
    auto dataChanges = record(fixture.service->dataChangeObservable());

    fixture.service->requestAccess();
    EXPECT_TRUE(fixture.local->accessRequests.empty()) << "asked after the caller's work";
    runQueuedMainThreadWork();

    // Compares the order too: events are asked for before reminders.
    EXPECT_EQ(fixture.local->accessRequests,
              (std::vector{CalendarEntityType::event, CalendarEntityType::reminder}));
    // The two questions end in one reload, not one each.
    EXPECT_EQ(dataChanges.values().size(), 1u);
    EXPECT_TRUE(fixture.alert->shown.empty());
}

// With no local source there is no permission to ask for and none to guide the user to, but
// screens still get their reload.
TEST(AgendaStoreCalendarService, AccessRequestWithoutALocalSourceOnlyReloads) {
    CalendarServiceFixture fixture({.local = false});
    auto dataChanges = record(fixture.service->dataChangeObservable());
    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    EXPECT_EQ(dataChanges.values().size(), 1u);
    EXPECT_TRUE(fixture.alert->shown.empty());
}

TEST(AgendaStoreCalendarService, MissingAccessShowsAtMostOneGuidePerRequest) {
    using orvo::app::PrivacyEntity;
    // The answer's first flag opens the settings and its second is the suppression box. The same
    // answer is given to each alert of a row, which is why ticking the box on cancelling
    // suppresses both kinds.
    struct Case {
        const char* what;
        bool eventsGranted;
        bool remindersGranted;
        orvo::app::AccessAlertAnswer answer;
        QStringList suppressedBefore;
        std::vector<PrivacyEntity> shown;
        // "Open Settings" asks again for the kind, even after a refusal.
        std::vector<CalendarEntityType> askedAgain;
        QStringList suppressedAfter;
    } cases[] = {
        {"opening the settings asks again for calendars and ends the request",
         false,
         false,
         {true, false},
         {},
         {PrivacyEntity::calendars},
         {CalendarEntityType::event},
         {}},
        {"cancelled, the reminders guide follows",
         false,
         false,
         {false, false},
         {},
         {PrivacyEntity::calendars, PrivacyEntity::reminders},
         {},
         {}},
        {"cancelled with the box ticked, both are suppressed",
         false,
         false,
         {false, true},
         {},
         {PrivacyEntity::calendars, PrivacyEntity::reminders},
         {},
         {"calendars", "reminders"}},
        {"a suppressed permission shows no alert",
         false,
         false,
         {false, false},
         {"calendars"},
         {PrivacyEntity::reminders},
         {},
         {"calendars"}},
        {"only reminders missing",
         true,
         false,
         {true, false},
         {},
         {PrivacyEntity::reminders},
         {CalendarEntityType::reminder},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        fixture.local->granted[CalendarEntityType::event] = c.eventsGranted;
        fixture.local->granted[CalendarEntityType::reminder] = c.remindersGranted;
        fixture.alert->answer = c.answer;
        fixture.storage.permissionSuppressed.set(c.suppressedBefore);
        fixture.make({});
        auto dataChanges = record(fixture.service->dataChangeObservable());

        fixture.service->requestAccess();
        runQueuedMainThreadWork();

        EXPECT_EQ(fixture.alert->shown, c.shown);
        EXPECT_EQ(fixture.local->repeatedAccessRequests, c.askedAgain);
        // Popovers are closed once for each trip to the settings and not at all when the guide is
        // cancelled.
        EXPECT_EQ(fixture.alert->popoverClosings, static_cast<int>(c.askedAgain.size()));
        // The request itself reloads once and each repeated question once more: opening the
        // settings gives 1 + 1 = 2, cancelling gives 1.
        EXPECT_EQ(dataChanges.values().size(), 1u + c.askedAgain.size()) << "each answer reloads";
        // A kind suppressed earlier stays in the list even when the box is left unticked, as the
        // row starting with calendars shows.
        EXPECT_EQ(fixture.storage.permissionSuppressed.value(), c.suppressedAfter);
    }
}

TEST(AgendaStoreCalendarService, AccessIsAskedAgainOnRequestAfterARefusal) {
    CalendarServiceFixture fixture;
    fixture.local->granted[CalendarEntityType::reminder] = false;
    auto dataChanges = record(fixture.service->dataChangeObservable());
    fixture.service->requestAccessAgain(CalendarEntityType::reminder);
    EXPECT_TRUE(fixture.local->repeatedAccessRequests.empty()) << "asked after the caller's work";
    runQueuedMainThreadWork();
    // The repeated question goes out for the kind named and no other, and it is logged apart from
    // first requests.
    EXPECT_EQ(fixture.local->repeatedAccessRequests, std::vector{CalendarEntityType::reminder});
    // The reload comes even though the answer is still a refusal.
    EXPECT_EQ(dataChanges.values().size(), 1u);
    EXPECT_TRUE(fixture.alert->shown.empty()) << "an explicit request shows no guide";
}

// An answer that could not be kept is shown as such, with the store's reason: the guide would
// call it a refusal, and asking for reminders too would only lose a second answer.
TEST(AgendaStoreCalendarService, AnAnswerThatCannotBeKeptIsShownInsteadOfTheGuide) {
    const orvo::platform::calendarstore::CalendarStoreError lost(
        orvo::platform::calendarstore::CalendarStoreError::Kind::fileSystem,
        QStringLiteral("calendar-access.json"));
    // Both ways of asking must treat a lost answer alike, so the same checks run for each.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "asked again" : "first request");
        CalendarServiceFixture fixture;
        fixture.local->accessFailure = std::make_exception_ptr(lost);
        // Turns the calendars guide off beforehand, to show that this setting does not silence a
        // failure.
        fixture.storage.permissionSuppressed.set({QStringLiteral("calendars")});
        fixture.make({});
        auto dataChanges = record(fixture.service->dataChangeObservable());

        if (again)
            fixture.service->requestAccessAgain(CalendarEntityType::event);
        else
            fixture.service->requestAccess();
        runQueuedMainThreadWork();

        EXPECT_EQ(fixture.alert->failures, std::vector<QString>{lost.message()})
            << "shown even where the guide was turned off";
        EXPECT_TRUE(fixture.alert->shown.empty());
        if (!again) {
            // The list holds events alone: after the failure the request ends without going on to
            // reminders.
            EXPECT_EQ(fixture.local->accessRequests, std::vector{CalendarEntityType::event});
        }
        // Screens reload once even when the answer was lost.
        EXPECT_EQ(dataChanges.values().size(), 1u);
    }
}

TEST(AgendaStoreCalendarService, ASuppressedGuideStaysAwayOnLaterRequests) {
    CalendarServiceFixture fixture;
    fixture.local->granted[CalendarEntityType::event] = false;
    // Cancels the guide with the suppression box ticked.
    fixture.alert->answer = {false, true};
    fixture.make({});
    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    fixture.service->requestAccess();
    runQueuedMainThreadWork();
    // The size covers both requests. Had the ticked box not been remembered, the second request
    // would have brought it to 2.
    EXPECT_EQ(fixture.alert->shown.size(), 1u);
}

// --- reads ---

TEST(AgendaStoreCalendarService, CalendarsFailOnlyWithTheLocalStore) {
    CalendarServiceFixture fixture;
    fixture.localSource->calendarList = {calendarNamed("E1", "Casa")};
    // This failure must vanish from the result, which then holds the local calendar alone.
    fixture.microsoftSource->failWith(FakeCall::calendars, CalendarSourceError::notFound("x", "x"));
    auto survived = record(fixture.service->calendars());
    EXPECT_EQ(calendarIdsOf(survived.values().at(0)), std::vector<QString>{"E1"});

    fixture.localSource->failWith(FakeCall::calendars, CalendarSourceError::readOnly("Casa"));
    auto failed = record(fixture.service->calendars());
    // A local failure gives no partial list: the stream ends with the local store's own error and
    // delivers no value first.
    EXPECT_TRUE(failed.values().empty());
    EXPECT_EQ(orvo::test::caught<CalendarSourceError>(failed.error()),
              CalendarSourceError::readOnly("Casa"));
}

// Having nowhere to put a new item is reported as an error with a message for that kind, so a
// caller that receives a list can rely on a first entry.
TEST(AgendaStoreCalendarService, CalendarsForSomethingNewAreNeverEmpty) {
    const CalendarModel local = calendarNamed("E1", "Casa");
    const CalendarModel list = calendarNamed("R1", "Lembretes");
    const CalendarModel microsoftWritable = calendarNamed("ms:W", "Work");
    const CalendarModel microsoftReadOnly = readOnly(calendarNamed("ms:R", "Shared"));
    struct Case {
        const char* what;
        CalendarEntityType kind;
        bool withLocal;
        bool withMicrosoft;
        bool microsoftFails;
        std::vector<QString> expected;
        QString failure;
    } cases[] = {
        {"reminder lists", CalendarEntityType::reminder, true, true, false, {"R1"}, {}},
        {"no reminder list",
         CalendarEntityType::reminder,
         false,
         true,
         false,
         {},
         "No reminders calendar with write access"},
        {"local first, then writable Microsoft ones",
         CalendarEntityType::event,
         true,
         true,
         false,
         {"E1", "ms:W"},
         {}},
        {"a failing Microsoft side adds nothing",
         CalendarEntityType::event,
         true,
         true,
         true,
         {"E1"},
         {}},
        {"Microsoft alone", CalendarEntityType::event, false, true, false, {"ms:W"}, {}},
        {"no event calendar at all",
         CalendarEntityType::event,
         false,
         false,
         false,
         {},
         "No events calendar with write access"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarServiceFixture fixture;
        fixture.local->writable[CalendarEntityType::event] = {local};
        fixture.local->writable[CalendarEntityType::reminder] = {list};
        // Microsoft offers its full list here, and the service has to leave out the read-only one:
        // ms:R appears in no expected result. The local source hands over a list of writable
        // calendars.
        fixture.microsoft->calendarList = {microsoftWritable, microsoftReadOnly};
        // Unlike a missing calendar, this failure is not reported while a local calendar remains,
        // so the row expects E1 and no error.
        if (c.microsoftFails)
            fixture.microsoft->calendarsFailure =
                std::make_exception_ptr(CalendarSourceError::unsupported("x"));
        fixture.make({.local = c.withLocal, .microsoft = c.withMicrosoft});

        auto result = record(fixture.service->calendars(c.kind));
        // A row without a failure text expects one value, and the others expect no value and an
        // UnexpectedError with that text.
        if (c.failure.isEmpty()) {
            ASSERT_EQ(result.values().size(), 1u);
            EXPECT_EQ(calendarIdsOf(result.values()[0]), c.expected);
        } else {
            EXPECT_TRUE(result.values().empty());
            EXPECT_TRUE(orvo::test::caught<orvo::app::UnexpectedError>(result.error()));
            EXPECT_EQ(messageOf(result.error()), c.failure);
        }
    }
}

TEST(AgendaStoreCalendarService, EventsAskEachSourceForItsOwnCalendars) {
    CalendarServiceFixture fixture;
    fixture.localSource->eventList = {agendaItem("L1", "Dentista", 100, 200)};
    fixture.microsoftSource->eventList = {agendaItem("ms:M1", "Planning", 300, 400)};

    auto read = record(fixture.service->events(orvo::test::at(0), orvo::test::at(1000),
                                               {"E1", "ms:AAA", "ms:BBB"}));

    ASSERT_EQ(read.values().size(), 1u);
    // Both sources' events arrive together in one value, not one value for each source.
    EXPECT_EQ(idsOf(read.values()[0]), (std::vector<QString>{"L1", "ms:M1"}));
    EXPECT_TRUE(read.completed());
    // The id decides the source. E1 goes to the local one as it stands; ms:AAA and ms:BBB go to
    // Microsoft in a single request, without their prefix.
    EXPECT_EQ(fixture.localSource->eventRequests, std::vector<QStringList>{{"E1"}});
    EXPECT_EQ(fixture.microsoftSource->eventRequests, (std::vector<QStringList>{{"AAA", "BBB"}}));
}

TEST(AgendaStoreCalendarService, AFailingMicrosoftSideShowsOnlyAsMissingCalendars) {
    CalendarServiceFixture fixture;
    fixture.localSource->eventList = {agendaItem("L1", "Dentista", 100, 200)};
    fixture.microsoftSource->failWith(FakeCall::eventsReportingGaps,
                                      CalendarSourceError::unsupported("x"));
    const QStringList requested{"E1", "ms:AAA", "ms:BBB"};

    auto events =
        record(fixture.service->events(orvo::test::at(0), orvo::test::at(1000), requested));
    auto report = record(
        fixture.service->eventsReportingGaps(orvo::test::at(0), orvo::test::at(1000), requested));

    // The plain read looks complete to its caller, since nothing in it tells that a source failed.
    // The report below is the form that does.
    EXPECT_EQ(idsOf(events.values().at(0)), std::vector<QString>{"L1"});
    ASSERT_EQ(report.values().size(), 1u);
    EXPECT_EQ(idsOf(report.values()[0].events), std::vector<QString>{"L1"});
    // When the whole side fails, every Microsoft calendar asked for counts as missing, named by
    // the prefixed id the caller used.
    EXPECT_EQ(report.values()[0].missing, (QSet<QString>{"ms:AAA", "ms:BBB"}));
}

TEST(AgendaStoreCalendarService, GapsNameTheCalendarsTheStoreKnowsIncomplete) {
    CalendarServiceFixture fixture;
    // The source names its calendar without a prefix, and the report must put it back: BBB becomes
    // ms:BBB. The calendar ms:AAA was read in full and stays out.
    fixture.microsoftSource->missingCalendars = {QStringLiteral("BBB")};
    auto report = record(fixture.service->eventsReportingGaps(
        orvo::test::at(0), orvo::test::at(1000), {"E1", "ms:AAA", "ms:BBB"}));
    EXPECT_EQ(report.values().at(0).missing, QSet<QString>{"ms:BBB"});
}

// Both forms of reading pass the local store's error on unchanged. A local failure is not turned
// into a gap, as a Microsoft one is.
TEST(AgendaStoreCalendarService, EventsFailWithTheLocalStoresError) {
    CalendarServiceFixture fixture;
    fixture.localSource->failWith(FakeCall::events,
                                  CalendarSourceError::notFound("o calendário", "the calendar"));
    auto events = record(fixture.service->events(orvo::test::at(0), orvo::test::at(1000), {"E1"}));
    auto report = record(
        fixture.service->eventsReportingGaps(orvo::test::at(0), orvo::test::at(1000), {"E1"}));
    EXPECT_EQ(orvo::test::caught<CalendarSourceError>(events.error()),
              CalendarSourceError::notFound("o calendário", "the calendar"));
    EXPECT_EQ(orvo::test::caught<CalendarSourceError>(report.error()),
              CalendarSourceError::notFound("o calendário", "the calendar"));
}

// --- the bridge ---

TEST(AgendaStoreCalendarService, EachSubscriptionReadsAnewAndNoneReadsBefore) {
    CalendarServiceFixture fixture;
    auto stream = fixture.service->events(orvo::test::at(0), orvo::test::at(1000), {"E1"});
    // Asking for the stream reads nothing yet; the reading starts with a subscription.
    EXPECT_TRUE(fixture.localSource->eventRequests.empty());
    auto first = record(stream);
    auto second = record(stream);
    // Two subscriptions to the same stream make two reads, so a stream that is kept and subscribed
    // to again brings current events.
    EXPECT_EQ(fixture.localSource->eventRequests.size(), 2u);
    EXPECT_TRUE(first.completed());
    EXPECT_TRUE(second.completed());
}

TEST(AgendaStoreCalendarService, ADisposedReadDeliversNothingButStillRefreshesTheSnapshot) {
    CalendarServiceFixture fixture;
    // The gate holds the read open inside the source, so that it can be disposed of while still
    // under way.
    const auto gate = fixture.localSource->hold(FakeCall::events);
    auto read = record(fixture.service->events(orvo::test::at(0), orvo::test::at(1000), {"E1"}));
    read.dispose();

    // The account appears after the service took its snapshot, and no store change is announced.
    // What makes the service notice it is the end of the held read.
    fixture.signIn();
    gate->open();

    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(fixture.service->microsoftAccount()) << "the snapshot after the read ended";
}

TEST(AgendaStoreCalendarService, ResultsArriveOnTheMainThreadAfterTheCallersWork) {
    // Asks for delivery through the main thread's queue, unlike the read tests above, which look
    // at results right after subscribing.
    CalendarServiceFixture fixture({.mainThreadDelivery = true});
    auto read = record(fixture.service->calendars());
    auto changes = record(fixture.service->dataChangeObservable());
    fixture.announceStoreChange();

    // Both the read and the store change have happened by now, yet neither may reach its listener
    // before the caller's own work is done.
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(changes.values().empty());
    runQueuedMainThreadWork();
    EXPECT_EQ(read.values().size(), 1u);
    EXPECT_TRUE(read.completed());
    EXPECT_EQ(changes.values().size(), 1u);
}

// --- streams go on after errors ---

TEST(AgendaStoreCalendarService, AFailedRequestLeavesTheChangeStreamsAndLaterRequestsWorking) {
    CalendarServiceFixture fixture;
    // Recorded before the failures, so that these subscriptions live through them.
    auto changes = record(fixture.service->changeObservable());
    auto dataChanges = record(fixture.service->dataChangeObservable());

    fixture.localSource->failWith(FakeCall::deleteEvent, CalendarSourceError::readOnly("Casa"));
    auto failedWrite = record(fixture.service->deleteEvent(
        "E1", orvo::test::at(0), orvo::core::EventDeletionScope::thisEvent));
    fixture.localSource->failWith(FakeCall::events, CalendarSourceError::notFound("x", "x"));
    auto failedRead = record(fixture.service->events(orvo::test::at(0), orvo::test::at(1), {"E1"}));
    // The two requests must really have failed, or the checks on the streams below would prove
    // nothing.
    ASSERT_TRUE(failedWrite.error());
    ASSERT_TRUE(failedRead.error());

    fixture.announceStoreChange();
    auto laterRead = record(fixture.service->calendars());

    EXPECT_EQ(dataChanges.values().size(), 1u);
    EXPECT_EQ(changes.values().size(), 1u);
    // An Rx stream ends with its first error. If a request's error leaked into this shared stream,
    // its listeners would hear of no later change.
    EXPECT_FALSE(dataChanges.error());
    EXPECT_FALSE(dataChanges.completed());
    EXPECT_TRUE(laterRead.completed());
}

TEST(AgendaStoreCalendarService, AClockThatFailedStartsAgainWithTheNextAccessRequest) {
    CalendarServiceFixture fixture;
    int subscriptions = 0;
    // This clock ticks as soon as it is subscribed to, so no time has to pass. It fails after its
    // first tick on the first subscription and stays open on the second.
    auto clock = orvo::platform::rx::Observable<orvo::platform::rx::Unit>::create(
        [&](orvo::platform::rx::Observer<orvo::platform::rx::Unit> observer) {
            ++subscriptions;
            observer.onNext({});
            if (subscriptions == 1)
                observer.onError(std::make_exception_ptr(std::runtime_error("clock")));
            return orvo::platform::rx::Disposable();
        });
    // Builds the service by hand to put this clock in, leaving the remaining collaborators as they
    // are by default.
    orvo::app::AgendaStoreCalendarService::Collaborators collaborators;
    collaborators.store = fixture.store;
    collaborators.clock = clock;
    // Runs deliveries at once. The access requests still go through the queued work, which is why
    // each is followed by a run of it.
    collaborators.mainThread = orvo::platform::rx::ImmediateScheduler::instance();
    auto service = orvo::app::AgendaStoreCalendarService::make(collaborators);
    auto changes = record(service->changeObservable());

    service->requestAccess();
    runQueuedMainThreadWork();
    // The failed clock must not count as running, or this request would leave it stopped and the
    // subscriptions at 1.
    service->requestAccess();
    runQueuedMainThreadWork();

    EXPECT_EQ(subscriptions, 2);
    EXPECT_EQ(changes.values().size(), 4u) << "two ticks and two access changes";
    // The clock's error stays inside the service, so listeners keep their stream while the clock
    // is started again.
    EXPECT_FALSE(changes.error());
}

} // namespace
