/*
 * Checks how clicks on desktop notifications turn into a stream of taps. The provider makes itself
 * the delegate of a notification centre, picks out the clicks on its own categories and publishes
 * them to subscribers. Most checks call the delegate methods directly on a fake centre with a
 * scheduler that delivers at once; the last one sends a click through a private D-Bus and has to
 * run the event loop until it arrives.
 */
#include "Tivani/Services/LocalNotificationProvider.h"

#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/rx/ImmediateScheduler.h"
#include "tests/fakes/FakeNotificationServer.h"
#include "tests/fakes/FakeUserNotificationCenter.h"
#include "tests/fakes/FakeWallClock.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using orvo::app::LocalNotificationProvider;
using orvo::app::NotificationResponse;
using orvo::app::LocalNotification::Category;
using orvo::platform::NotificationRequest;
using orvo::platform::UserNotificationResponse;

namespace {

// Builds the click the centre would report; only the category and the action matter to these
// tests, so the identifier is fixed.
UserNotificationResponse responseTo(const QString& category, const QString& action) {
    NotificationRequest request;
    request.identifier = QStringLiteral("n1");
    request.content.categoryIdentifier = category;
    return UserNotificationResponse{request, action};
}

// Subscribes on construction, so taps holds what the provider publishes from the start of a test.
// The immediate scheduler delivers within the call, and the tests can read taps straight after
// didReceive.
struct LocalNotificationProviderFixture : ::testing::Test {
    LocalNotificationProviderFixture() {
        subscription = provider.notificationTap().subscribe(
            [this](const NotificationResponse& response) { taps.push_back(response); });
    }

    orvo::test::FakeUserNotificationCenter center;
    // Takes the centre by reference at construction, so center must be declared first and thereby
    // outlive it.
    LocalNotificationProvider provider{center,
                                       std::make_shared<orvo::platform::rx::ImmediateScheduler>()};
    std::vector<NotificationResponse> taps;
    // Declared last and so destroyed first, ahead of the list its callback writes to.
    orvo::platform::rx::Disposable subscription;
};

TEST_F(LocalNotificationProviderFixture, ItBecomesTheDelegateAndShowsEverythingWithSound) {
    EXPECT_EQ(center.current, &provider);
    const auto presentation = provider.willPresent(NotificationRequest{});
    EXPECT_TRUE(presentation.banner);
    EXPECT_TRUE(presentation.sound);
}

TEST_F(LocalNotificationProviderFixture, ClicksOnItsOwnCategoriesBecomeTaps) {
    struct Case {
        const char* category;
        QString action;
        // Empty when the click must not reach the stream.
        std::optional<NotificationResponse> tap;
    };
    // A plain click carries the default action and becomes a tap without an action, while "open"
    // is passed on by name. The last two rows give no tap: one category belongs to something else,
    // and the other differs from newVersion in its capital N alone.
    const Case cases[] = {
        {"newVersion", UserNotificationResponse::defaultActionIdentifier,
         NotificationResponse{Category::newVersion, std::nullopt}},
        {"updated", QStringLiteral("open"),
         NotificationResponse{Category::updated, QStringLiteral("open")}},
        {"orvo.meeting", UserNotificationResponse::defaultActionIdentifier, std::nullopt},
        {"NewVersion", UserNotificationResponse::defaultActionIdentifier, std::nullopt},
    };
    for (const Case& row : cases) {
        taps.clear();
        int completions = 0;
        provider.didReceive(responseTo(QString::fromLatin1(row.category), row.action),
                            [&] { ++completions; });
        // The completion must run exactly once for a foreign category too, since the centre waits
        // for it whether or not a tap follows.
        EXPECT_EQ(completions, 1) << row.category;
        if (row.tap)
            EXPECT_EQ(taps, std::vector{*row.tap}) << row.category;
        else
            EXPECT_TRUE(taps.empty()) << row.category;
    }
}

TEST(LocalNotificationProvider, LetsGoOfTheCentreWhenDestroyed) {
    orvo::test::FakeUserNotificationCenter center;
    { LocalNotificationProvider provider(center); }
    // The centre outlives the provider here; without this reset it would keep a pointer to a
    // destroyed delegate.
    EXPECT_EQ(center.current, nullptr);
}

TEST(LocalNotificationProvider, AClickOnTheDesktopReachesTheStreamOnTheMainThread) {
    orvo::test::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no dbus-daemon";
    // The server has to own its place on the bus before the centre sends it a notification.
    orvo::test::FakeNotificationServer server(bus.connect(QStringLiteral("server")));
    ASSERT_TRUE(server.isRegistered());
    orvo::test::FakeWallClock clock(orvo::platform::Date::fromSecondsSince1970(1'797'422'400));
    orvo::platform::DesktopNotificationCenter center(bus.connect(QStringLiteral("application")),
                                                     clock, {});
    LocalNotificationProvider provider(center);
    std::vector<NotificationResponse> taps;
    auto subscription = provider.notificationTap().subscribe(
        [&](const NotificationResponse& response) { taps.push_back(response); });

    NotificationRequest request;
    request.identifier = QStringLiteral("version-2");
    request.content.categoryIdentifier = QStringLiteral("newVersion");
    // Waiting for the add to finish makes sure that the server has the notification, and with it
    // the id that the click below needs.
    ASSERT_FALSE(orvo::test::waitForOutcome(center.add(request)).error);
    ASSERT_EQ(server.shown().size(), 1u);
    // In the desktop notification protocol "default" is the key for a click on the notification
    // itself, which is why the expected tap has no action.
    server.invokeAction(server.shown().front().id, QStringLiteral("default"));

    QElapsedTimer elapsed;
    elapsed.start();
    // The click crosses the bus and arrives only while events are processed. The limit of five
    // seconds turns a lost click into a failed comparison instead of an endless wait.
    while (taps.empty() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(taps, (std::vector{NotificationResponse{Category::newVersion, std::nullopt}}));
}

} // namespace
