/*
 * These tests run the whole feature against the desktop notification centre, which talks to a fake
 * notification server over a private D-Bus. The set-up starts it with one meeting an hour away and
 * waits until its request is pending. Each test then moves the wall clock, which decides when that
 * request is due, and looks at what reached the server or the workspace. Virtual scheduler time
 * and wall-clock time are separate and are advanced on their own.
 */
#include "Tivani/MeetingNotifications/MeetingNotifications.h"

#include "Tivani/Services/LocalNotificationProvider.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishRelay.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeNotificationServer.h"
#include "tests/fakes/FakeWallClock.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using orvo::platform::Date;
using orvo::platform::rx::Observable;
using orvo::platform::rx::PublishRelay;
using orvo::platform::rx::Unit;

const Date kNow = Date::fromSecondsSince1970(1'800'000'000);

// All three signals share one relay that no test feeds, so no change of locale, time zone or day
// sets off another pass.
struct QuietSystem final : orvo::app::SystemChangeNotifying {
    Observable<Unit> currentLocaleDidChange() const override { return relay.asObservable(); }
    Observable<Unit> systemTimeZoneDidChange() const override { return relay.asObservable(); }
    Observable<Unit> calendarDayChanged() const override { return relay.asObservable(); }
    PublishRelay<Unit> relay;
};

struct MeetingNotificationsOnDesktop : ::testing::Test {
    void SetUp() override {
        // Skipping ends the set-up here and the test body does not run. The tear-down still does,
        // and resetting the empty pointers is harmless.
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        // Server and application get a connection each, so what they exchange really crosses the
        // bus.
        server = std::make_unique<orvo::test::FakeNotificationServer>(
            bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->isRegistered());
        desktop = std::make_unique<orvo::platform::DesktopNotificationCenter>(
            bus.connect(QStringLiteral("application")), clock,
            orvo::platform::DesktopNotificationIdentity{});
        general = std::make_unique<orvo::app::LocalNotificationProvider>(
            *desktop, std::make_shared<orvo::platform::rx::ImmediateScheduler>());
        orvo::core::CalendarModel microsoft;
        // This has to be the calendar id that teamsMeeting gives an event by default.
        microsoft.id = QStringLiteral("ms:cal-1");
        service.calendarList = {microsoft};
        service.entries = {meeting};
        running = orvo::app::MeetingNotifications::start(
            {service, *desktop, workspace, defaults, system, bus.connect(QStringLiteral("probe")),
             [this] { return clock.now(); }, time});
        // Only the virtual time moves; the wall clock stays at kNow, so the meeting is still an
        // hour away.
        time->advanceTo(3s);
        // Planning finishes asynchronously, so a test that moved the clock before this point might
        // find nothing scheduled.
        ASSERT_TRUE(orvo::test::processEventsUntil(
            [&] { return desktop->pendingNotificationRequests().size() == 1; }));
    }

    void TearDown() override {
        // The feature goes before the general provider, the reverse of their creation, and both
        // while the centre they were given still exists.
        running.reset();
        general.reset();
    }

    orvo::test::PrivateBus bus;
    orvo::test::FakeWallClock clock{kNow};
    std::shared_ptr<orvo::platform::rx::TestScheduler> time =
        std::make_shared<orvo::platform::rx::TestScheduler>(kNow);
    std::unique_ptr<orvo::test::FakeNotificationServer> server;
    std::unique_ptr<orvo::platform::DesktopNotificationCenter> desktop;
    std::unique_ptr<orvo::app::LocalNotificationProvider> general;
    orvo::test::FakeCalendarService service;
    orvo::test::FakeWorkspace workspace;
    orvo::platform::InMemoryUserDefaults defaults;
    QuietSystem system;
    orvo::core::EventModel meeting =
        orvo::test::teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(3600));
    std::unique_ptr<orvo::app::MeetingNotifications> running;
};

TEST_F(MeetingNotificationsOnDesktop, AMinuteBeforeTheMeetingJoinOpensIt) {
    clock.set(meeting.start.addingSeconds(-61));
    // The request is due 3540 seconds after kNow; at 3539 nothing may appear yet.
    EXPECT_TRUE(server->shown().empty());

    clock.set(meeting.start.addingSeconds(-60));
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return server->shown().size() == 1; }));
    const auto& shown = server->shown().front();
    EXPECT_EQ(shown.summary, meeting.title);
    // The action list holds both the identifier, which comes back when the button is pressed, and
    // the label the user sees.
    EXPECT_TRUE(shown.actions.contains(QStringLiteral("orvo.meeting.join")));
    EXPECT_TRUE(shown.actions.contains(QStringLiteral("Join")));

    // The press travels back over the bus to the centre and from there to the meeting delegate,
    // hence the wait for the link.
    server->invokeAction(shown.id, QStringLiteral("orvo.meeting.join"));
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return !workspace.opened.empty(); }));
    EXPECT_EQ(workspace.opened, std::vector{orvo::test::kTeamsLink});
}

TEST_F(MeetingNotificationsOnDesktop, AfterASleepPastTheMeetingNothingIsShown) {
    // Ten minutes after the start is 660 seconds after the due time, far beyond the 60 seconds of
    // lateness allowed.
    clock.set(meeting.start.addingSeconds(600));
    // The late notification is dropped before it reaches the server; a notification of
    // another feature shown afterwards proves the centre has done its work.
    orvo::platform::NotificationRequest other;
    other.identifier = QStringLiteral("version-2");
    ASSERT_FALSE(orvo::test::waitForOutcome(desktop->add(other)).error);
    // The one notification shown is the other feature's, which has no delivery date and so appears
    // at once. The late one is no longer pending either, so it cannot turn up afterwards.
    ASSERT_EQ(server->shown().size(), 1u);
    EXPECT_TRUE(desktop->pendingNotificationRequests().empty());
}

} // namespace
