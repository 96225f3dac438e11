/*
 * Checks the refresh that a clock tick starts: when it runs, which calendars it loads again and
 * what it does when a request fails. Each test first fetches events so that shared entries exist,
 * moves the clock, ticks and compares request counts. Just one refresh runs at a time, and
 * `tick()` waits for its end so that the counts are final. Throttling of the primary delta and the
 * age of shared entries are tracked apart.
 */
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

namespace orvo::test {
namespace {

const QString work = QStringLiteral("c1");
const QString team = QStringLiteral("c2");
const QString club = QStringLiteral("c3");
// Lies inside the shared window, so fetches create the shared entries that a tick can refresh.
const platform::Date mayFrom = utc(2024, 5, 6);
const platform::Date mayTo = utc(2024, 5, 13);

QJsonObject review() {
    return titledEvent("t1", "Review", "2024-05-07T09:00:00.0000000",
                       "2024-05-07T10:00:00.0000000");
}

class MicrosoftSourceRefresh : public MicrosoftSourceFixture {
protected:
    // Without a delta, which is the default here, a load of `team` or `club` shows up as one
    // request to its calendar view.
    void prepare(bool withDelta = false) {
        build(true, withDelta);
        replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                        calendarJson(team, QStringLiteral("Team")),
                        calendarJson(club, QStringLiteral("Club"))});
        replyView(team, valuePage({review()}));
        replyView(club, valuePage({review()}));
    }

    // Ticks and waits for the refresh to end.
    void tick() {
        source->refreshOnClockTick();
        // A failed assertion here leaves this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(processEventsUntil([&] { return !source->isRefreshing(); }));
    }
};

TEST_F(MicrosoftSourceRefresh, ATickWhileSignedOutDoesNothing) {
    build(/*signedIn=*/false);
    source->refreshOnClockTick();
    EXPECT_FALSE(source->isRefreshing());
    // Gives queued work a chance to run, so that a request started late would be seen as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(graph.server.requests().empty());
}

TEST_F(MicrosoftSourceRefresh, TicksDuringARefreshAreSkipped) {
    prepare();
    // The held list request keeps the first refresh running through both later ticks.
    graph.server.holdWhere([](const RecordedRequest& request) {
        return request.path == QStringLiteral("me/calendars");
    });
    source->refreshOnClockTick();
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 1; }));
    advance(60);
    source->refreshOnClockTick();
    advance(60);
    source->refreshOnClockTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(requestCount(calendarsPath), 1u);
    graph.server.release();
    ASSERT_TRUE(processEventsUntil([&] { return !source->isRefreshing(); }));

    // At most 120 s have passed since the list was asked for, below its 300 s limit, so this
    // refresh works from the cached list.
    tick();
    EXPECT_EQ(requestCount(calendarsPath), 1u) << "the list is still fresh";
}

TEST_F(MicrosoftSourceRefresh, RecentlyShownSharedCalendarsAreRefreshedFor900Seconds) {
    prepare();
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team, club}).value);
    // Switched off only after the fetch, so `club` has an entry just as old as that of `team` and
    // the setting alone makes the difference.
    disabled = {core::CalendarID::microsoft(club)};

    advance(899);
    tick();
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "asked for 899 s ago";
    EXPECT_EQ(requestCount(viewPath(club)), 1u) << "switched off";

    // The 900 s run from the last time a caller asked. The reload by the tick at 899 s does not
    // count as asking, so at 901 s the entry is dropped.
    advance(2);
    tick();
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "asked for 901 s ago: forgotten";

    // The forgotten entry no longer stands in when a load fails.
    graph.server.clearReplies();
    replyCalendars({calendarJson(team, QStringLiteral("Team"))});
    graph.server.reply("GET", viewPath(team), ScriptedReply::graphError(500, "x", "down"));
    // The entry reloaded at 899 s would be 2 s old here and still fresh. That `team` is reported
    // missing shows that the entry is really gone.
    const auto outcome = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->missing, QSet<QString>{team});
}

TEST_F(MicrosoftSourceRefresh, AnOldListStandsInWhenTheListRequestFails) {
    prepare();
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    graph.server.reply("GET", calendarsPath, ScriptedReply::graphError(500, "x", "down"));
    // Past the 300 s of the list and the 55 s of the event entry, so the tick has to ask for both.
    advance(400);
    tick();
    EXPECT_EQ(requestCount(calendarsPath), 2u);
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "the refresh went on with the older list";
}

TEST_F(MicrosoftSourceRefresh, ThrottledPrimaryDeltaWaitsWhileSharedCalendarsAreRefreshed) {
    prepare(/*withDelta=*/true);
    replyDelta(primaryDeltaPath, {});
    // The 403 turns `team` away from its delta to calendar views, so the two kinds of refresh can
    // be counted on separate paths.
    graph.server.reply("GET", deltaPath(team), ScriptedReply::graphError(403, "x", "no delta"));
    ASSERT_TRUE(fetch(mayFrom, mayTo, {work, team}).value);
    ASSERT_TRUE(delta->hasState());
    graph.server.clearReplies();
    replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                    calendarJson(team, QStringLiteral("Team"))});
    replyView(team, valuePage({review()}));
    graph.server.reply("GET", primaryDeltaPath, ScriptedReply::graphError(429, "x", "slow"));

    advance(60);
    tick();
    // The count is saved and not fixed, so the test does not depend on how often a throttled
    // request is sent.
    const std::size_t deltaAfterThrottle = requestCount(primaryDeltaPath);
    EXPECT_GE(deltaAfterThrottle, 2u) << "the tick refreshed the primary delta";
    const std::size_t sharedBefore = requestCount(viewPath(team));

    // The throttling at 60 s blocks the primary delta until 120 s. At 116 s the entry of `team` is
    // 56 s old, one past its limit, so only the shared calendar may be asked for.
    advance(56); // the shared entry is stale again, the delta's back-off runs 4 s longer
    tick();
    EXPECT_EQ(requestCount(primaryDeltaPath), deltaAfterThrottle) << "still backing off";
    EXPECT_EQ(requestCount(viewPath(team)), sharedBefore + 1) << "the shared refresh ran";
}

} // namespace
} // namespace orvo::test
