/*
 * Checks how a source loads, caches and hands out its calendar list, using scripted replies for
 * `me/calendars` and a clock moved by hand. Counting requests tells a cached answer from a new
 * load, and `changes` counts the broadcasts. Where calls must overlap, a test starts two before
 * waiting for either, or holds the request at the server while it signs out or invalidates.
 * Replies have to be scripted before the call that will use them.
 */
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

namespace orvo::test {
namespace {

class MicrosoftSourceCalendars : public MicrosoftSourceFixture {
protected:
    void SetUp() override { build(); }

    // Only `c1` carries a default mark, and neither calendar states `canEdit`, so both count as
    // writable.
    static QJsonArray workAndHome() {
        return {calendarJson(QStringLiteral("c1"), QStringLiteral("Work"), true),
                calendarJson(QStringLiteral("c2"), QStringLiteral("Home"))};
    }
};

TEST_F(MicrosoftSourceCalendars, ListIsCachedForFiveMinutesToTheSecond) {
    replyCalendars(workAndHome());
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    // The list counts as fresh while its age is below 300 s: 299 s still answers from the cache,
    // and one more second forces a second request.
    advance(299);
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(requestCount(calendarsPath), 1u) << "299 s old is fresh";
    advance(1);
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(requestCount(calendarsPath), 2u) << "300 s old is stale";
}

TEST_F(MicrosoftSourceCalendars, CallersDuringARequestShareIt) {
    replyCalendars(workAndHome());
    // Both calls start before either is waited for, so the second finds the first one's request
    // under way and joins it.
    auto first = settle(source->graphCalendars());
    auto second = settle(source->graphCalendars());
    const auto a = QCoro::waitFor(std::move(first));
    const auto b = QCoro::waitFor(std::move(second));
    ASSERT_TRUE(a.value && b.value);
    EXPECT_EQ(*a.value, *b.value);
    EXPECT_EQ(requestCount(calendarsPath), 1u);
}

TEST_F(MicrosoftSourceCalendars, FailuresFallBackToTheLastListUntilNothingIsKnown) {
    replyCalendars(workAndHome());
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    graph.server.clearReplies();
    graph.server.reply("GET", calendarsPath, ScriptedReply::graphError(500, "x", "down"));

    // 400 s is past the 300 s limit, so the source does ask again, and the 500 makes it return the
    // old list instead of an error.
    advance(400);
    const auto stale = waitForOutcome(source->graphCalendars());
    ASSERT_TRUE(stale.value);
    EXPECT_EQ(stale.value->size(), 2u) << "an old cache stands in";

    // Invalidation ends the list's freshness but keeps it as a fallback; the next request fails
    // too, and the two calendars are still returned.
    source->invalidate();
    const auto last = waitForOutcome(source->graphCalendars());
    ASSERT_TRUE(last.value) << "the last list survives an invalidation";
    EXPECT_EQ(last.value->size(), 2u);
    EXPECT_FALSE(source->isCalendarListUnavailable());

    // Another account must not be shown the previous account's calendars, so the fallback is
    // dropped and the failure now reaches the caller.
    signIn(*auth, bruno);
    const auto none = waitForOutcome(source->graphCalendars());
    EXPECT_TRUE(none.error) << "after an account change nothing is left to fall back on";
    EXPECT_TRUE(source->isCalendarListUnavailable());
}

TEST_F(MicrosoftSourceCalendars, ChangedListsAndTheFirstAfterAnOutageBroadcast) {
    // Replies for one path are used in order and the last one repeats: the first call gets the
    // 500, later calls get the list.
    graph.server.reply("GET", calendarsPath, ScriptedReply::graphError(500, "x", "down"));
    replyCalendars(workAndHome());
    ASSERT_TRUE(waitForOutcome(source->graphCalendars()).error);
    // Whatever was counted up to the failed load is left out, so the totals below start with the
    // recovery.
    changes = 0;

    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(changes, 1) << "the first list after the outage";
    EXPECT_FALSE(source->isCalendarListUnavailable());

    // At 300 s the list is really loaded again; because it equals the one held, nothing is
    // broadcast.
    advance(300);
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(changes, 1) << "the same list again";

    graph.server.clearReplies();
    replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work renamed"), true)});
    advance(300);
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(changes, 2) << "a changed list";
}

// Without an earlier failure the first list goes just to its caller. This is the counterpart of
// the recovery case, where the first list is broadcast.
TEST_F(MicrosoftSourceCalendars, FirstListIsNotBroadcast) {
    replyCalendars(workAndHome());
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(changes, 0);
}

TEST_F(MicrosoftSourceCalendars, CalendarsAreMappedWithTheAccountAddress) {
    replyCalendars(workAndHome());
    const auto models = waitForOutcome(source->calendars());
    ASSERT_TRUE(models.value);
    ASSERT_EQ(models.value->size(), 2u);
    // The Graph id `c1` becomes `ms:c1` in the model, while the address is that of the signed-in
    // account and not part of the calendar JSON.
    EXPECT_EQ(models.value->at(0).id, QStringLiteral("ms:c1"));
    EXPECT_EQ(models.value->at(0).account.title, QStringLiteral("Microsoft 365"));
    EXPECT_EQ(models.value->at(0).account.email, ana.email);
    EXPECT_EQ(models.value->at(1).title, QStringLiteral("Home"));
}

TEST_F(MicrosoftSourceCalendars, DefaultCalendarIsTheMarkedOneElseTheFirstWritable) {
    // The mark wins over position: in the first row `a` is writable and comes first, yet `b` is
    // chosen. In the second row `a` has `canEdit` false and is passed over.
    struct Case {
        const char* what;
        QJsonArray list;
        std::optional<QString> expected;
    } cases[] = {
        {"marked default",
         {calendarJson("a", "A", false), calendarJson("b", "B", true)},
         QStringLiteral("b")},
        {"first writable, absent counts as writable",
         {calendarJson("a", "A", std::nullopt, false), calendarJson("b", "B")},
         QStringLiteral("b")},
        {"nothing writable", {calendarJson("a", "A", std::nullopt, false)}, std::nullopt},
    };
    for (const Case& c : cases) {
        graph.server.clearReplies();
        replyCalendars(c.list);
        // The clock stands still between rows, so without this the previous row's list would still
        // be fresh and be used again.
        source->invalidate();
        ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error) << c.what;
        EXPECT_EQ(source->defaultCalendarId(), c.expected) << c.what;
        EXPECT_EQ(source->cachedDefaultCalendar().has_value(), c.expected.has_value()) << c.what;
    }
}

TEST_F(MicrosoftSourceCalendars, AListOfTheAccountSignedOutMeanwhileIsNotKept) {
    replyCalendars(workAndHome());
    // Holding the request keeps the load in flight, so that the sign-out surely falls between the
    // question and its answer.
    graph.server.holdWhere([](const RecordedRequest& request) {
        return request.path == QStringLiteral("me/calendars");
    });
    auto pending = settle(source->graphCalendars());
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 1; }));

    // The sign-out has to come before the release. The late list then belongs to an account that
    // is gone: the caller gets an empty list without an error, and the cache stays empty.
    auth->signOut();
    graph.server.release();
    const auto outcome = QCoro::waitFor(std::move(pending));

    ASSERT_TRUE(outcome.value);
    EXPECT_TRUE(outcome.value->empty()) << "the caller is answered for who is signed in now";
    EXPECT_TRUE(source->cachedCalendars().empty());
}

TEST_F(MicrosoftSourceCalendars, AListAskedBeforeAnInvalidationIsNotServedAfterIt) {
    replyCalendars(workAndHome());
    graph.server.holdWhere([](const RecordedRequest& request) {
        return request.path == QStringLiteral("me/calendars");
    });
    auto pending = settle(source->graphCalendars());
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 1; }));
    // The load began before the invalidation, so its answer may be outdated. It still serves its
    // own caller but is not stored as fresh; the clock has not moved, so age cannot explain the
    // second request.
    source->invalidate();
    graph.server.release();
    ASSERT_TRUE(QCoro::waitFor(std::move(pending)).value);

    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    EXPECT_EQ(requestCount(calendarsPath), 2u) << "the next caller asks again";
}

} // namespace
} // namespace orvo::test
