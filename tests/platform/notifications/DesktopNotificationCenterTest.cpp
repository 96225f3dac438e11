/*
 * Tests the notification centre against a fake notification server on a private bus, with a clock
 * that the tests move by hand. A request goes to the centre, which shows it at once or holds it
 * until its date, asks the delegate how to present it, and then calls the server; clicks and
 * closings come back as signals. Since both directions cross the bus, the tests wait for an
 * outcome or process events until a condition holds before they look at the result.
 */
#include "platform/notifications/DesktopNotificationCenter.h"

#include "platform/notifications/NotificationError.h"
#include "tests/fakes/FakeNotificationServer.h"
#include "tests/fakes/FakeWallClock.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using orvo::platform::Date;
using orvo::platform::DesktopNotificationCenter;
using orvo::platform::NotificationCategory;
using orvo::platform::NotificationError;
using orvo::platform::NotificationPresentation;
using orvo::platform::NotificationRequest;
using orvo::platform::UserNotificationCenterDelegate;
using orvo::platform::UserNotificationResponse;
using orvo::test::FakeNotificationServer;
using orvo::test::FakeWallClock;
using orvo::test::holds;
using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;
using orvo::test::waitForOutcome;

namespace {

// Delivery dates and clock steps are counted from this moment, so the tests do not depend on the
// real time.
const Date noon = Date::fromSecondsSince1970(1'797'422'400);

// Notes what the centre asks and reports. The presentation is left at its defaults, which let
// banner and sound through, unless a test changes it before adding a request.
struct RecordingDelegate : UserNotificationCenterDelegate {
    NotificationPresentation willPresent(const NotificationRequest& request) override {
        presented.push_back(request.identifier);
        return presentation;
    }
    void didReceive(const UserNotificationResponse& response,
                    std::function<void()> completion) override {
        responses.push_back(response);
        // Called straight away, so the centre is never left waiting for a response to be handled.
        completion();
    }

    NotificationPresentation presentation;
    std::vector<QString> presented;
    std::vector<UserNotificationResponse> responses;
};

// Without a date the request is for immediate delivery. Title and body contain markup characters,
// so that the tests can tell escaped text from raw text. Equal arguments give equal requests,
// which lets tests compare against a newly built one.
NotificationRequest meeting(const QString& identifier, std::optional<Date> at = std::nullopt) {
    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = QStringLiteral("Planning <b>Q3</b>");
    request.content.subtitle = QStringLiteral("in 1 minute");
    request.content.body = QStringLiteral("Room 1 & 2");
    request.content.categoryIdentifier = QStringLiteral("orvo.meeting");
    request.content.playsSound = true;
    request.deliveryDate = at;
    return request;
}

struct NotificationCenterOnPrivateBus : ::testing::Test {
    void SetUp() override {
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        start({QStringLiteral("actions"), QStringLiteral("body")});
    }

    // Also called by tests that need other capabilities than SetUp() gave the server; it replaces
    // both the server and the centre, so nothing learned from the earlier server is carried over.
    void start(QStringList capabilities) {
        center.reset();
        // Assigning alone would construct the new server while the old one was still registered on
        // the same bus. The centre goes first, as it is the server's client.
        server.reset();
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")),
                                                          std::move(capabilities));
        ASSERT_TRUE(server->isRegistered());
        center = std::make_unique<DesktopNotificationCenter>(
            bus.connect(QStringLiteral("application")), clock,
            orvo::platform::DesktopNotificationIdentity{QStringLiteral("Orvo Calendar"),
                                                        QStringLiteral("com.mavelin.orvo.agenda"),
                                                        QStringLiteral("com.mavelin.orvo.agenda")});
        center->setDelegate(&delegate);
        center->setNotificationCategories({NotificationCategory{
            QStringLiteral("orvo.meeting"), {{QStringLiteral("join"), QStringLiteral("Join")}}}});
    }

    void TearDown() override {
        // TearDown() runs even when SetUp() skipped the test, and then there is no centre.
        if (center)
            center->setDelegate(nullptr);
    }

    // Waits until the add has finished, so the server's list is up to date on return. The result
    // is the identifier the server gave to its latest notification, or 0 if it has shown none, as
    // when the delegate keeps the banner away.
    uint showNow(const NotificationRequest& request) {
        const auto outcome = waitForOutcome(center->add(request));
        EXPECT_FALSE(outcome.error);
        return server->shown().empty() ? 0 : server->shown().back().id;
    }

    // Members are destroyed from last to first, so the centre goes before the server, the
    // delegate, the clock and the bus. Keep it declared last.
    PrivateBus bus;
    FakeWallClock clock{noon};
    RecordingDelegate delegate;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotificationCenter> center;
};

TEST_F(NotificationCenterOnPrivateBus, AnImmediateRequestIsShownWithItsCategorysButtonsAndSound) {
    showNow(meeting(QStringLiteral("m1")));

    ASSERT_EQ(server->shown().size(), 1u);
    const auto& shown = server->shown().front();
    EXPECT_EQ(shown.applicationName, QStringLiteral("Orvo Calendar"));
    EXPECT_EQ(shown.summary, QStringLiteral("Planning <b>Q3</b>"));
    // Subtitle and body share the one body field, joined by a line break. This server does not
    // offer "body-markup", so the ampersand stays as it is.
    EXPECT_EQ(shown.body, QStringLiteral("in 1 minute\nRoom 1 & 2"));
    // The list alternates between keys and labels. "default" stands for a click on the
    // notification itself and has an empty label; the category's own button follows.
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QString(),
                                          QStringLiteral("join"), QStringLiteral("Join")}));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("com.mavelin.orvo.agenda"));
    EXPECT_EQ(shown.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
    EXPECT_EQ(delegate.presented, std::vector{QStringLiteral("m1")});
    ASSERT_EQ(center->deliveredNotifications().size(), 1u);
}

TEST_F(NotificationCenterOnPrivateBus, TellsTheCategoriesItKnows) {
    const NotificationCategory other{QStringLiteral("update"), {}};
    // This is a copy: adding to it changes nothing in the centre until it is passed back below.
    auto categories = center->notificationCategories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories.front().identifier, QStringLiteral("orvo.meeting"));
    categories.push_back(other);
    center->setNotificationCategories(categories);
    EXPECT_EQ(center->notificationCategories(), categories);
}

TEST_F(NotificationCenterOnPrivateBus, AServerThatReadsMarkupGetsTheBodyEscaped) {
    start({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")});
    NotificationRequest request = meeting(QStringLiteral("m1"));
    // With no subtitle the body stands alone, so the expected text has no leading line break.
    request.content.subtitle.clear();
    request.content.body = QStringLiteral("<a href=\"x\">Room</a> & 2");
    showNow(request);
    ASSERT_EQ(server->shown().size(), 1u);
    EXPECT_EQ(server->shown().front().body,
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;Room&lt;/a&gt; &amp; 2"));
}

TEST_F(NotificationCenterOnPrivateBus, AServerWithoutActionsGetsNoButtons) {
    start({QStringLiteral("body")});
    showNow(meeting(QStringLiteral("m1")));
    ASSERT_EQ(server->shown().size(), 1u);
    EXPECT_TRUE(server->shown().front().actions.isEmpty());
}

TEST_F(NotificationCenterOnPrivateBus, ALaterRequestWaitsForItsWallClockTime) {
    // The add of a later request completes once it is scheduled. If it completed only on display,
    // this wait would last until the clock moved.
    ASSERT_FALSE(
        waitForOutcome(center->add(meeting(QStringLiteral("m1"), noon.addingSeconds(600)))).error);
    EXPECT_EQ(center->pendingNotificationRequests().size(), 1u);

    // 599 of 600 seconds have passed, one short of the date. The next step brings the total to
    // 4199, well beyond it, and the request must still be shown rather than dropped as late.
    clock.advance(599);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->shown().empty());

    clock.advance(3600); // asleep past the time: shown on waking
    ASSERT_TRUE(processEventsUntil([&] { return server->shown().size() == 1; }));
    EXPECT_TRUE(center->pendingNotificationRequests().empty());
    // The server records the call before its reply has travelled back, so the delivered list may
    // fill a little later and gets a wait of its own.
    ASSERT_TRUE(processEventsUntil([&] { return center->deliveredNotifications().size() == 1; }));
}

TEST_F(NotificationCenterOnPrivateBus, ARemovedOrReplacedPendingRequestIsNotShown) {
    waitForOutcome(center->add(meeting(QStringLiteral("m1"), noon.addingSeconds(60))));
    waitForOutcome(center->add(meeting(QStringLiteral("m2"), noon.addingSeconds(60))));
    // The same identifier with a new date and title replaces the earlier request. Of three adds,
    // due at 60, 60 and 120 seconds, just this one is left once "m1" is removed.
    NotificationRequest moved = meeting(QStringLiteral("m2"), noon.addingSeconds(120));
    moved.content.title = QStringLiteral("moved");
    waitForOutcome(center->add(moved));
    center->removePendingNotificationRequests({QStringLiteral("m1")});
    EXPECT_EQ(center->pendingNotificationRequests(), std::vector{moved});

    // 300 seconds is past all three dates, so a request that had wrongly survived would be due as
    // well. The extra round of events below gives it a chance to arrive before the count.
    clock.advance(300);
    ASSERT_TRUE(processEventsUntil([&] { return !server->shown().empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(server->shown().size(), 1u);
    EXPECT_EQ(server->shown().front().summary, QStringLiteral("moved"));
}

TEST_F(NotificationCenterOnPrivateBus, ShowingAnIdentifierAgainReplacesTheNotificationOnScreen) {
    const uint first = showNow(meeting(QStringLiteral("m1")));
    showNow(meeting(QStringLiteral("m1")));
    // The server lists both calls, though the second takes the place of the first on screen; the
    // centre's delivered list holds one entry per identifier.
    ASSERT_EQ(server->shown().size(), 2u);
    EXPECT_EQ(server->shown().back().replacesId, first);
    // Later notifications keep what the server offers: its capabilities are asked once.
    showNow(meeting(QStringLiteral("m1")));
    EXPECT_EQ(server->shown().back().actions, server->shown().front().actions);
    EXPECT_EQ(center->deliveredNotifications().size(), 1u);
}

TEST_F(NotificationCenterOnPrivateBus, ClicksAndButtonsReachTheDelegate) {
    const uint id = showNow(meeting(QStringLiteral("m1")));
    server->invokeAction(id, QStringLiteral("default"));
    server->invokeAction(id, QStringLiteral("join"));
    ASSERT_TRUE(processEventsUntil([&] { return delegate.responses.size() == 2; }));
    // The server's key "default" is translated to the delegate's own constant, while a button's
    // key is passed on unchanged. The response also carries the complete original request.
    EXPECT_EQ(delegate.responses[0].actionIdentifier,
              UserNotificationResponse::defaultActionIdentifier);
    EXPECT_EQ(delegate.responses[0].request, meeting(QStringLiteral("m1")));
    EXPECT_EQ(delegate.responses[1].actionIdentifier, QStringLiteral("join"));
}

TEST_F(NotificationCenterOnPrivateBus, ActionsNotOfferedOrOnOthersNotificationsAreIgnored) {
    const uint id = showNow(meeting(QStringLiteral("m1")));
    server->invokeAction(id, QStringLiteral("delete-everything"));
    // An identifier the server did not give to this centre, as if the signal concerned another
    // application's notification.
    server->invokeAction(id + 100, QStringLiteral("default"));
    server->invokeAction(id, QStringLiteral("join")); // a marker that the others were seen
    ASSERT_TRUE(processEventsUntil([&] { return !delegate.responses.empty(); }));
    ASSERT_EQ(delegate.responses.size(), 1u);
    EXPECT_EQ(delegate.responses[0].actionIdentifier, QStringLiteral("join"));
}

TEST_F(NotificationCenterOnPrivateBus, ClosedOrRemovedNotificationsLeaveTheDeliveredList) {
    const uint first = showNow(meeting(QStringLiteral("m1")));
    const uint second = showNow(meeting(QStringLiteral("m2")));
    // The server closes the first one itself, and the centre learns of it by signal, hence the
    // wait.
    server->close(first, 2);
    ASSERT_TRUE(processEventsUntil([&] { return center->deliveredNotifications().size() == 1; }));

    center->removeDeliveredNotifications({QStringLiteral("m2")});
    // Removal takes effect in the list at once, but the request to close still has to cross the
    // bus. Only the second identifier may appear there, as the first was already closed.
    EXPECT_TRUE(center->deliveredNotifications().empty());
    ASSERT_TRUE(processEventsUntil([&] { return !server->closeRequests().empty(); }));
    EXPECT_EQ(server->closeRequests(), std::vector{second});
}

TEST_F(NotificationCenterOnPrivateBus, ADelegateCanKeepANotificationOffTheScreen) {
    delegate.presentation.banner = false;
    delegate.presentation.sound = false;
    // A suppressed banner is not a failure: showNow() still expects the add to finish without an
    // error.
    showNow(meeting(QStringLiteral("m1")));
    EXPECT_TRUE(server->shown().empty());
    EXPECT_TRUE(center->deliveredNotifications().empty());
}

TEST_F(NotificationCenterOnPrivateBus, WithoutSoundTheServerIsAskedForSilence) {
    delegate.presentation.sound = false;
    showNow(meeting(QStringLiteral("m1")));
    ASSERT_EQ(server->shown().size(), 1u);
    // Leaving out the sound name is not enough, since a server may play a sound of its own; the
    // hint tells it not to.
    EXPECT_TRUE(server->shown().front().hints.value(QStringLiteral("suppress-sound")).toBool());
    EXPECT_FALSE(server->shown().front().hints.contains(QStringLiteral("sound-name")));
}

TEST_F(NotificationCenterOnPrivateBus, NoServerOrARefusalFailsTheImmediateRequest) {
    // First a server that is there but refuses, then, after the reset below, none at all. Both
    // must reach the caller as a NotificationError in the outcome of the add.
    server->refuseNotifications();
    EXPECT_TRUE(
        holds<NotificationError>(waitForOutcome(center->add(meeting(QStringLiteral("m1")))).error));

    server.reset();
    EXPECT_TRUE(
        holds<NotificationError>(waitForOutcome(center->add(meeting(QStringLiteral("m2")))).error));
}

} // namespace
