/*
 * Checks when the coordinator looks at the calendar and what each look does to the pending meeting
 * notifications. A TestScheduler supplies both the current time and the timers, so tests step
 * through minutes without waiting. A look reads the calendar list, then the events of the
 * Microsoft calendars, and passes through the real scheduler into the fake centre. Tests trigger
 * looks by advancing time or announcing changes, then count reads and inspect the centre.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationCoordinator.h"

#include "platform/rx/PublishRelay.h"
#include "platform/rx/TestScheduler.h"
#include "tests/Tivani/MeetingNotifications/FakeMeetingNotificationCenter.h"
#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"
#include "tests/fakes/FakeCalendarService.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using orvo::app::MeetingNotification;
using orvo::app::MeetingNotificationCoordinator;
using orvo::app::MeetingNotificationScheduler;
using orvo::core::CalendarModel;
using orvo::platform::Date;
using orvo::platform::rx::PublishRelay;
using orvo::platform::rx::TestScheduler;
using orvo::platform::rx::Unit;

const Date kOrigin = Date::fromSecondsSince1970(1'800'000'000);

CalendarModel calendar(const QString& id) {
    CalendarModel model;
    model.id = id;
    return model;
}

// Members are declared in order of dependency: the scheduler and coordinator hold on to the clock,
// service, centre and relays above them, and being last they are destroyed first.
struct CoordinatorFixture : ::testing::Test {
    CoordinatorFixture() {
        service.calendarList = {calendar(QStringLiteral("local-1")),
                                calendar(QStringLiteral("ms:cal-1")),
                                calendar(QStringLiteral("ms:cal-2"))};
        service.entries = {meeting};
    }

    std::shared_ptr<TestScheduler> time = std::make_shared<TestScheduler>(kOrigin);
    orvo::test::FakeCalendarService service;
    orvo::test::FakeMeetingNotificationCenter center;
    PublishRelay<Unit> zoneChanges;
    PublishRelay<Unit> switchChanges;
    // One hour after the origin, so it lies inside the day that a look covers.
    orvo::core::EventModel meeting =
        orvo::test::teamsMeeting(QStringLiteral("ms:A"), kOrigin.addingSeconds(3600));
    MeetingNotificationScheduler scheduler{center, [this] { return time->now(); },
                                           [] { return orvo::platform::Calendar::current(); },
                                           [] { return true; }};
    MeetingNotificationCoordinator coordinator{service,
                                               scheduler,
                                               [this] { return time->now(); },
                                               300s,
                                               time,
                                               zoneChanges.asObservable(),
                                               switchChanges.asObservable()};

    // Counts reads of events, not looks: a look that ends at the calendar list leaves it
    // unchanged.
    std::size_t fetches() const { return service.eventsRequests.size(); }
};

// The first look comes at 3 s and the period of 300 s runs from there, giving 303 s and 603 s.
// Each due time after the first is checked for an early look too, just as 2999 ms is for the
// first.
TEST_F(CoordinatorFixture, LooksThreeSecondsAfterStartThenEveryFiveMinutes) {
    coordinator.start();
    time->advanceTo(2999ms);
    EXPECT_EQ(fetches(), 0u);
    time->advanceTo(3s);
    ASSERT_EQ(fetches(), 1u);
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(meeting)}));
    const auto& request = service.eventsRequests.front();
    EXPECT_EQ(request.from, kOrigin.addingSeconds(3));
    // The window is 24 hours from the moment of the look, not from the start of the coordinator.
    EXPECT_EQ(request.to, kOrigin.addingSeconds(3 + 86'400));
    // The local calendar is left out; just those with "ms:" identifiers are read.
    EXPECT_EQ(request.calendars,
              (QStringList{QStringLiteral("ms:cal-1"), QStringLiteral("ms:cal-2")}));
    time->advanceTo(302s);
    EXPECT_EQ(fetches(), 1u);
    time->advanceTo(303s);
    EXPECT_EQ(fetches(), 2u);
    time->advanceTo(603s);
    EXPECT_EQ(fetches(), 3u);
}

// Each change restarts a wait of two seconds, whichever source it comes from. Changes at 10 s, 11
// s and 12.5 s therefore give a single look at 14.5 s, where separate waits would have fired at 12
// s and 13 s.
TEST_F(CoordinatorFixture, ABurstOfDataZoneAndSwitchChangesLeadsToOneLook) {
    coordinator.start();
    time->advanceTo(10s);
    ASSERT_EQ(fetches(), 1u);

    service.announceDataChange();
    time->advanceTo(11s);
    zoneChanges.accept(Unit{});
    time->advanceTo(12'500ms);
    switchChanges.accept(Unit{});
    time->advanceTo(14'499ms);
    EXPECT_EQ(fetches(), 1u);
    time->advanceTo(14'500ms);
    EXPECT_EQ(fetches(), 2u);
    // Stops short of 303 s, the next periodic look, so a further read here could only be a
    // leftover of the burst.
    time->advanceTo(300s);
    EXPECT_EQ(fetches(), 2u);
}

// Two seconds is earlier than the first tick at 3 s, so the read has to come from the change.
TEST_F(CoordinatorFixture, ADataChangeBeforeTheFirstTickLooksAfterTwoSeconds) {
    coordinator.start();
    service.announceDataChange();
    time->advanceTo(2s);
    EXPECT_EQ(fetches(), 1u);
}

TEST_F(CoordinatorFixture, FailedOrUnknownReadsLeavePendingNotificationsAlone) {
    coordinator.start();
    time->advanceTo(3s);
    ASSERT_EQ(center.pending.size(), 1u);
    // With no events left, a look that counted as successful would remove the notification. Its
    // survival shows that the result was disregarded.
    service.entries.clear();

    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"the calendar list failed",
         [&] { service.calendarsFailure = std::make_exception_ptr(std::runtime_error("x")); }},
        {"the events failed",
         [&] { service.eventsFailure = std::make_exception_ptr(std::runtime_error("x")); }},
        {"the Microsoft list is unavailable",
         [&] {
             // On its own this list looks like that of a user without Microsoft calendars; the
             // flag set below tells the two apart.
             service.calendarList = {calendar(QStringLiteral("local-1"))};
             service.calendarListUnavailable = true;
         }},
        {"the list became unavailable during the read",
         [&] { service.calendarListUnavailable = true; }},
    };
    for (const Case& c : cases) {
        // Restored after each case, so that one failure does not carry over into the next.
        const auto saved = service.calendarList;
        c.arrange();
        service.announceDataChange();
        time->advanceBy(2s);
        EXPECT_EQ(center.pending.size(), 1u) << c.what;
        EXPECT_TRUE(center.removals.empty()) << c.what;
        service.calendarsFailure = nullptr;
        service.eventsFailure = nullptr;
        service.calendarListUnavailable = false;
        service.calendarList = saved;
    }
}

// The counterpart to the failed reads: here the list is reliable and names no Microsoft calendar,
// so everything is removed. The read count stays at 1 because there is nothing to ask events for.
TEST_F(CoordinatorFixture, NoMicrosoftCalendarAtAllRemovesEveryMeetingNotification) {
    coordinator.start();
    time->advanceTo(3s);
    ASSERT_EQ(center.pending.size(), 1u);
    service.calendarList = {calendar(QStringLiteral("local-1"))};

    service.announceDataChange();
    time->advanceBy(2s);

    EXPECT_TRUE(center.pending.empty());
    EXPECT_EQ(fetches(), 1u);
}

TEST_F(CoordinatorFixture, CalendarsReportedMissingKeepTheirNotifications) {
    coordinator.start();
    time->advanceTo(3s);
    service.entries.clear();
    // The calendar of the fixture's meeting. The read succeeds without events, but a calendar
    // reported missing says nothing about its meetings.
    service.missingCalendars = {QStringLiteral("ms:cal-1")};

    service.announceDataChange();
    time->advanceBy(2s);

    EXPECT_EQ(center.pending.size(), 1u);
    EXPECT_TRUE(center.removals.empty());
}

// Held reads begin at 3 s and 5 s and are answered in that order. The first belongs to an
// abandoned look and must add nothing; the second adds the meeting.
TEST_F(CoordinatorFixture, ANewLookAbandonsOneStillInFlight) {
    service.holdEvents = true;
    coordinator.start();
    time->advanceTo(3s);
    service.announceDataChange();
    time->advanceBy(2s);
    ASSERT_EQ(service.heldEvents.size(), 2u);

    service.heldEvents[0]();
    EXPECT_TRUE(center.added.empty());
    service.heldEvents[1]();
    EXPECT_EQ(center.added.size(), 1u);
}

// Leaving the block destroys the coordinator before its first look at 3 s. The fixture's own
// coordinator is never started, so a read could only come from the destroyed one.
TEST_F(CoordinatorFixture, AStoppedCoordinatorLooksNoMore) {
    {
        MeetingNotificationCoordinator shortLived{service,
                                                  scheduler,
                                                  [this] { return time->now(); },
                                                  300s,
                                                  time,
                                                  zoneChanges.asObservable(),
                                                  switchChanges.asObservable()};
        shortLived.start();
    }
    time->advanceTo(600s);
    EXPECT_EQ(fetches(), 0u);
}

} // namespace
