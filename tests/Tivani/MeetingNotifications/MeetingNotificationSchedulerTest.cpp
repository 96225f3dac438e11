/*
 * These tests run a scheduler that brings the pending requests of a notification centre into line
 * with the meetings given to each pass. It remembers between passes what it has scheduled, so a
 * later pass adds only what is new, changed or lost and removes only what is stale. The tests read
 * this from the calls the fake centre records, clearing its list of adds between passes where they
 * need to see one pass alone. Requests that arrive while a pass is running are merged into a
 * single further pass.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"

#include "tests/Tivani/MeetingNotifications/FakeMeetingNotificationCenter.h"
#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvo::app::MeetingNotification;
using orvo::app::MeetingNotificationScheduler;
using orvo::core::EventModel;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::NotificationRequest;
using orvo::platform::TimeZone;
using orvo::test::FakeMeetingNotificationCenter;
using orvo::test::teamsMeeting;

const Date kNow = Date::fromSecondsSince1970(1'800'000'000);

// It has neither the meeting category nor a calendar id, so a pass must leave it where it is.
NotificationRequest otherFeatureRequest(const QString& identifier) {
    NotificationRequest request;
    request.identifier = identifier;
    request.deliveryDate = kNow.addingSeconds(100);
    return request;
}

struct SchedulerFixture : ::testing::Test {
    FakeMeetingNotificationCenter center;
    QString zone = QStringLiteral("Europe/Lisbon");
    bool enabled = true;
    // Zone and switch are read through callbacks, so a test changes them between passes by
    // assigning the members. The zone must be a known identifier, because the lookup result is
    // dereferenced.
    MeetingNotificationScheduler scheduler{
        center, [] { return kNow; },
        [this] { return Calendar::current().withTimeZone(*TimeZone::fromIdentifier(zone)); },
        [this] { return enabled; }};

    // Waits for the pass to end. A failed assertion here leaves only this helper, not the test
    // that called it.
    void pass(std::vector<EventModel> events, QSet<QString> missing = {}) {
        const auto outcome =
            orvo::test::waitForOutcome(scheduler.reschedule(std::move(events), std::move(missing)));
        ASSERT_TRUE(outcome.finished);
    }
    QStringList pendingIds() const {
        QStringList ids;
        for (const auto& request : center.pending)
            ids.append(request.identifier);
        return ids;
    }
};

// The starts lie 10, 20 and 30 minutes ahead, which gives the fire order A, B, C. Only C is in the
// second calendar, so that calendar can go missing alone.
const EventModel kA = teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(600));
const EventModel kB = teamsMeeting(QStringLiteral("ms:B"), kNow.addingSeconds(1200));
const EventModel kC =
    teamsMeeting(QStringLiteral("ms:C"), kNow.addingSeconds(1800), QStringLiteral("ms:cal-2"));

TEST_F(SchedulerFixture, AddsEveryPlanWithTheJoinCategoryAndLeavesOtherFeaturesAlone) {
    center.pending.push_back(otherFeatureRequest(QStringLiteral("version-2")));
    center.categories.push_back({QStringLiteral("newVersion"), {}});

    pass({kB, kA});

    // The events were passed as B, A; they are added in order of fire date.
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kA),
                                         MeetingNotification::identifier(kB)}));
    const NotificationRequest* a = center.find(MeetingNotification::identifier(kA));
    ASSERT_NE(a, nullptr);
    // A starts 600 seconds from now, so it is due after 540.
    EXPECT_EQ(a->deliveryDate, std::optional(kA.start.addingSeconds(-60)));
    ASSERT_EQ(center.categories.size(), 2u);
    EXPECT_EQ(center.categories[0].identifier, QStringLiteral("newVersion"));
    // Registering the meeting category must keep the categories already there.
    EXPECT_EQ(center.categories[1].identifier, QStringLiteral("orvo.meeting"));
    ASSERT_EQ(center.categories[1].actions.size(), 1u);
    EXPECT_EQ(center.categories[1].actions[0].identifier, QStringLiteral("orvo.meeting.join"));
    EXPECT_EQ(center.authorizationRequests, 1);
    EXPECT_TRUE(center.removals.empty());
    EXPECT_NE(center.find(QStringLiteral("version-2")), nullptr);
}

TEST_F(SchedulerFixture, ASecondPassWithTheSameMeetingsChangesNothing) {
    pass({kA, kB});
    center.added.clear();
    pass({kA, kB});
    EXPECT_TRUE(center.added.empty());
    EXPECT_TRUE(center.removals.empty());
    // The counts run over both passes, so the second one neither asks for permission nor registers
    // the category again.
    EXPECT_EQ(center.authorizationRequests, 1);
    EXPECT_EQ(center.categoryRegistrations, 1);
}

TEST_F(SchedulerFixture, ChangesReplaceWhatIsPendingAndStaleOnesGoInAscendingOrder) {
    pass({kA, kB, kC});
    center.added.clear();
    // The title is not part of the identifier, so a renamed meeting is added under the same one
    // and needs no removal.
    EventModel renamedA = kA;
    renamedA.title = QStringLiteral("renamed");
    // The start is part of the identifier, so moving B by five minutes gives a new one, and the
    // old request has to be removed by name.
    EventModel movedB = kB.rescheduled(kB.start.addingSeconds(300), kB.end.addingSeconds(300));
    // A plan recorded but removed from the centre by someone else comes back.
    std::erase_if(center.pending, [](const auto& r) {
        return r.identifier == MeetingNotification::identifier(kC);
    });

    pass({renamedA, movedB, kC});

    QStringList stale{MeetingNotification::identifier(kB)};
    EXPECT_EQ(center.removals, (std::vector{stale}));
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(renamedA),
                                         MeetingNotification::identifier(movedB),
                                         MeetingNotification::identifier(kC)}));
    EXPECT_EQ(center.find(MeetingNotification::identifier(kA))->content.title, renamedA.title);
}

TEST_F(SchedulerFixture, SwitchedOffRemovesEveryMeetingNotificationInOneSortedCall) {
    pass({kA, kB, kC});
    center.pending.push_back(otherFeatureRequest(QStringLiteral("version-2")));
    enabled = false;

    pass({kA, kB, kC});

    QStringList ours{MeetingNotification::identifier(kA), MeetingNotification::identifier(kB),
                     MeetingNotification::identifier(kC)};
    // The identifiers end in hashes, so their sorted order has nothing to do with the order of the
    // starts.
    ours.sort();
    // One inner list means one removal call for all three.
    EXPECT_EQ(center.removals, (std::vector{ours}));
    EXPECT_EQ(pendingIds(), QStringList{QStringLiteral("version-2")});

    enabled = true;
    center.added.clear();
    // Having been scheduled before the switch went off must not keep A from being added again.
    pass({kA});
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kA)}));
}

TEST_F(SchedulerFixture, AMissingCalendarKeepsItsNotificationsUntilItLoadsAgain) {
    pass({kA, kC});
    ASSERT_EQ(center.added.size(), 2u);
    center.added.clear();

    // The second calendar failed to load: its meeting is absent but stays pending.
    pass({kA}, {QStringLiteral("ms:cal-2")});
    EXPECT_TRUE(center.removals.empty());
    EXPECT_TRUE(center.added.empty());
    // The count is still 1 after the third pass below, which therefore got by without reading the
    // requests again.
    EXPECT_EQ(center.pendingRequestReads, 1);

    ASSERT_NE(center.find(MeetingNotification::identifier(kC)), nullptr);
    // Loaded again without that meeting: now it goes.
    pass({kA});
    EXPECT_EQ(center.removals, (std::vector{QStringList{MeetingNotification::identifier(kC)}}));
    EXPECT_EQ(center.pendingRequestReads, 1);
}

TEST_F(SchedulerFixture, ANewTimeZoneAddsEveryPlanAgain) {
    pass({kA, kB});
    center.added.clear();
    zone = QStringLiteral("America/Sao_Paulo");
    pass({kA, kB});
    // Identifiers and fire dates are the same in both zones, so only the change of zone can cause
    // these adds. They replace the old requests in place, hence no removals.
    EXPECT_EQ(center.added.size(), 2u);
    EXPECT_TRUE(center.removals.empty());
}

TEST_F(SchedulerFixture, RefusedAuthorisationAddsNothingAndIsAskedAgainNextTime) {
    center.grants = false;
    pass({kA});
    pass({kA});
    EXPECT_EQ(center.authorizationRequests, 2);
    EXPECT_TRUE(center.added.empty());
    // The category is registered only once permission is given.
    EXPECT_TRUE(center.categories.empty());

    center.grants = true;
    pass({kA});
    pass({kA});
    // Two refused passes and the first granted one have asked; the fourth pass does not, and it
    // adds nothing either.
    EXPECT_EQ(center.authorizationRequests, 3);
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kA)}));
}

TEST_F(SchedulerFixture, OneFailingAddIsTriedAgainWhileTheOthersAreKept) {
    // A failed add does not stop the pass or count as scheduled, so the next pass retries B and
    // leaves A and C alone.
    center.failingAdds.insert(MeetingNotification::identifier(kB));
    pass({kA, kB, kC});
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kA),
                                         MeetingNotification::identifier(kC)}));

    center.failingAdds.clear();
    center.added.clear();
    pass({kA, kB, kC});
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kB)}));
}

TEST_F(SchedulerFixture, RequestsDuringAPassCollapseIntoOneMorePassWithTheNewest) {
    // The gate holds the first pass at a call to the centre while the other two requests arrive.
    center.gate = std::make_shared<orvo::test::FakeGate>();
    auto first = orvo::test::settle(scheduler.reschedule({kA}, {}));
    auto second = orvo::test::settle(scheduler.reschedule({kB}, {}));
    auto third = orvo::test::settle(scheduler.reschedule({kC}, {}));
    // A single waiter shows that the second and third requests did not start passes of their own.
    ASSERT_EQ(center.gate->waiting(), 1u);

    center.gate->open();

    EXPECT_TRUE(QCoro::waitFor(std::move(first)).finished);
    // The caller that passed B is also told its request finished, although C's list replaced it
    // before any pass took it.
    EXPECT_TRUE(QCoro::waitFor(std::move(second)).finished);
    EXPECT_TRUE(QCoro::waitFor(std::move(third)).finished);
    // The first pass added A; the one further pass took C and dropped A; B never ran.
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kA),
                                         MeetingNotification::identifier(kC)}));
    EXPECT_EQ(pendingIds(), QStringList{MeetingNotification::identifier(kC)});

    // The runner has ended: a later request runs a pass of its own.
    center.added.clear();
    pass({kB});
    EXPECT_EQ(center.added, (std::vector{MeetingNotification::identifier(kB)}));
}

} // namespace
