/*
 * These tests drive a notification delegate that sits in front of whichever delegate held the
 * centre's slot before it. Requests in the meeting category are decided by the delegate itself:
 * shown unless they come late, and opened through the injected opener on a body click or a join.
 * Other requests and responses go to the earlier delegate, here a recorder whose lists show what
 * reached it. Each response has to be completed exactly once, whichever side handles it. The last
 * test checks separately which link schemes the real opener lets through to the workspace.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationDelegate.h"

#include "Tivani/MeetingNotifications/MeetingNotification.h"
#include "Tivani/MeetingNotifications/WorkspaceMeetingLinkOpener.h"
#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"
#include "tests/fakes/FakeUserNotificationCenter.h"
#include "tests/fakes/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace {

using orvo::app::MeetingLinkOpening;
using orvo::app::MeetingNotificationDelegate;
using orvo::platform::Date;
using orvo::platform::NotificationPresentation;
using orvo::platform::NotificationRequest;
using orvo::platform::UserNotificationResponse;

const Date kNow = Date::fromSecondsSince1970(1'800'000'000);

// The delegate that was there before: shows quietly and records what reaches it.
struct RecordingDelegate final : orvo::platform::UserNotificationCenterDelegate {
    NotificationPresentation willPresent(const NotificationRequest& request) override {
        presented.push_back(request.identifier);
        // The delegate's own answers in these tests have both flags equal, so a mixed pair can
        // only have come from this recorder.
        return NotificationPresentation{true, false};
    }
    void didReceive(const UserNotificationResponse& response,
                    std::function<void()> completion) override {
        received.push_back(response.actionIdentifier);
        // Completing here means that a delegate which forwards a response and also completes it
        // would be counted twice.
        completion();
    }
    std::vector<QString> presented;
    std::vector<QString> received;
};

struct RecordingOpener final : MeetingLinkOpening {
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

// The default date equals the fixture's clock, so such a request is on time; std::nullopt stands
// for one that was never scheduled.
NotificationRequest meetingRequest(std::optional<Date> deliveryDate = kNow) {
    NotificationRequest request;
    request.identifier = QStringLiteral("orvo.meeting.abc");
    request.content.categoryIdentifier = QStringLiteral("orvo.meeting");
    // The link travels as fully encoded text. The click test compares the opened QUrl with the
    // original, so the trip through text must not alter it.
    request.content.userInfo = {
        {QStringLiteral("joinURL"), orvo::test::kTeamsLink.toString(QUrl::FullyEncoded)},
        {QStringLiteral("calendarId"), QStringLiteral("ms:cal-1")}};
    request.deliveryDate = deliveryDate;
    return request;
}

// The category alone sets this apart from a meeting request; it has no delivery date and no user
// info.
NotificationRequest updateRequest() {
    NotificationRequest request;
    request.identifier = QStringLiteral("version-2");
    request.content.categoryIdentifier = QStringLiteral("newVersion");
    return request;
}

struct DelegateFixture : ::testing::Test {
    orvo::test::FakeUserNotificationCenter center;
    // Members are initialised in declaration order, so the recorder has to stay above the line
    // that installs it, and the delegate below both.
    RecordingDelegate fallback;
    // The general handler holds the slot before the meeting delegate is made.
    bool fallbackInstalled = (center.current = &fallback, true);
    RecordingOpener opener;
    Date now = kNow;
    MeetingNotificationDelegate delegate{center, opener, [this] { return now; }};

    // Returns how often the completion ran. It counts into a local variable, so the completion has
    // to run before didReceive returns; expecting 1 catches a lost call as well as a doubled one.
    int respond(const NotificationRequest& request, const QString& action) {
        int completions = 0;
        delegate.didReceive(UserNotificationResponse{request, action}, [&] { ++completions; });
        return completions;
    }
};

TEST_F(DelegateFixture, TakesTheSlotAndGivesItBack) {
    EXPECT_EQ(center.current, &delegate);
    {
        // The inner delegate displaces the outer one and restores it when destroyed, so nested
        // lifetimes unwind like a stack.
        MeetingNotificationDelegate second(center, opener, [] { return kNow; });
        EXPECT_EQ(center.current, &second);
    }
    EXPECT_EQ(center.current, &delegate);
}

TEST_F(DelegateFixture, ShowsMeetingNotificationsWithSoundUnlessTheyComeLate) {
    struct Case {
        const char* what;
        std::optional<Date> deliveryDate;
        bool shown;
    } cases[] = {
        {"on time", kNow, true},
        {"one minute late", kNow.addingSeconds(-60), true},
        {"after a sleep", kNow.addingSeconds(-61), false},
        {"an hour late", kNow.addingSeconds(-3600), false},
        {"at once", std::nullopt, true},
    };
    // Lateness is the clock minus the delivery date: 60 seconds is still shown, 61 is not. Without
    // a date there is nothing to be late for.
    for (const Case& c : cases) {
        EXPECT_EQ(delegate.willPresent(meetingRequest(c.deliveryDate)),
                  (NotificationPresentation{c.shown, c.shown}))
            << c.what;
    }
    // A late meeting request is suppressed outright, not handed to the fallback for a second
    // opinion.
    EXPECT_TRUE(fallback.presented.empty());
}

TEST_F(DelegateFixture, OtherNotificationsAreShownAsTheFallbackDecides) {
    EXPECT_EQ(delegate.willPresent(updateRequest()), (NotificationPresentation{true, false}));
    EXPECT_EQ(fallback.presented, std::vector{QStringLiteral("version-2")});
}

TEST_F(DelegateFixture, ABodyClickOrJoinOpensTheMeetingAndNothingElseDoes) {
    struct Case {
        QString action;
        bool opens;
    } cases[] = {
        {UserNotificationResponse::defaultActionIdentifier, true},
        {QStringLiteral("orvo.meeting.join"), true},
        {QStringLiteral("dismiss"), false},
        {QStringLiteral("orvo.meeting.JOIN"), false},
    };
    // The join action is matched exactly, so "orvo.meeting.JOIN" opens nothing, yet its completion
    // still runs once.
    for (const Case& c : cases) {
        // The opener is shared by all cases, so links left from the previous one would spoil the
        // count.
        opener.opened.clear();
        EXPECT_EQ(respond(meetingRequest(), c.action), 1) << c.action.toStdString();
        EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u) << c.action.toStdString();
        if (c.opens) {
            EXPECT_EQ(opener.opened.front(), orvo::test::kTeamsLink) << c.action.toStdString();
        }
    }
    EXPECT_TRUE(fallback.received.empty());
}

TEST_F(DelegateFixture, AMeetingNotificationWithoutAUsableLinkIsOnlyAcknowledged) {
    NotificationRequest request = meetingRequest();
    // Inserting under an existing key replaces the good link with a number, which does not count
    // as link text.
    request.content.userInfo.insert(QStringLiteral("joinURL"), 7);
    EXPECT_EQ(respond(request, QStringLiteral("orvo.meeting.join")), 1);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(DelegateFixture, OtherResponsesReachTheFallbackOnce) {
    EXPECT_EQ(respond(updateRequest(), UserNotificationResponse::defaultActionIdentifier), 1);
    EXPECT_EQ(fallback.received, std::vector{UserNotificationResponse::defaultActionIdentifier});
    EXPECT_TRUE(opener.opened.empty());
}

TEST(MeetingNotificationDelegate, WithoutAFallbackItAnswersItself) {
    orvo::test::FakeUserNotificationCenter center;
    RecordingOpener opener;
    MeetingNotificationDelegate delegate(center, opener, [] { return kNow; });
    // With no earlier delegate to ask, the notification is shown with sound, and the completion
    // below is called by the delegate itself.
    EXPECT_EQ(delegate.willPresent(updateRequest()), (NotificationPresentation{true, true}));
    int completions = 0;
    delegate.didReceive(UserNotificationResponse{updateRequest(), QStringLiteral("default")},
                        [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(WorkspaceMeetingLinkOpener, OpensOnlyTheWebAndMeetingServices) {
    struct Case {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://teams.microsoft.com/l/meetup-join/x", true},
        {"msteams:/l/meetup-join/x", true},
        {"HTTPS://teams.microsoft.com/l/meetup-join/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
    };
    // A refused link must both return false and leave the workspace untouched. The upper-case
    // scheme passes because QUrl stores schemes in lower case.
    for (const Case& c : cases) {
        orvo::test::FakeWorkspace workspace;
        orvo::app::WorkspaceMeetingLinkOpener opener(workspace);
        EXPECT_EQ(opener.open(QUrl(QString::fromLatin1(c.link))), c.opened) << c.link;
        EXPECT_EQ(workspace.opened.size(), c.opened ? 1u : 0u) << c.link;
    }
}

} // namespace
