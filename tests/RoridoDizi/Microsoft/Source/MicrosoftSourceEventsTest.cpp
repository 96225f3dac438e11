/*
 * Checks which path an event request takes and what it reports when a calendar cannot be read in
 * full. Ranges inside the shared window use delta reads, the default calendar through the primary
 * delta and others through their own; wider or later ranges use calendar views cached by range and
 * calendars. Each outcome carries the events found and the set of calendars with gaps. Request
 * counts per path show which way was taken and whether a cache or a running load answered.
 */
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

namespace orvo::test {
namespace {

const QString work = QStringLiteral("c1"); // the default calendar
const QString team = QStringLiteral("c2");
const QString club = QStringLiteral("c3");

// Ranges outside the shared window (2024-04-01 to 2024-09-01) take the calendar-view path.
const platform::Date septFrom = utc(2024, 9, 2);
// One week that starts a day after the shared window ends, so no part of it can come from the
// shared entries.
const platform::Date septTo = utc(2024, 9, 9);

// `work` is the marked default and so is read through the primary delta inside the window; `team`
// and `club` stand for the other calendars.
class MicrosoftSourceEvents : public MicrosoftSourceFixture {
protected:
    void SetUp() override {
        build();
        replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                        calendarJson(team, QStringLiteral("Team")),
                        calendarJson(club, QStringLiteral("Club"))});
    }

    // Scripts one event of an hour on 3 September, inside the September range. Its id is the
    // calendar id plus `1`, such as `c21` for `team`, so events of different calendars never share
    // an id.
    void replyViewEvents(const QString& id, const QString& title) {
        replyView(id, valuePage({titledEvent(id + u'1', title,
                                             QStringLiteral("2024-09-03T09:00:00.0000000"),
                                             QStringLiteral("2024-09-03T10:00:00.0000000"))}));
    }
};

TEST_F(MicrosoftSourceEvents, IdsTheListLacksAreNeitherServedNorReported) {
    replyViewEvents(team, QStringLiteral("Standup"));
    // `missing` is for listed calendars that could not be read in full. An id absent from the list
    // is dropped before reading and leaves no gap behind.
    const auto outcome = fetch(septFrom, septTo, {team, QStringLiteral("gone")});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(titlesOf(outcome.value->events), QStringList{QStringLiteral("Standup")});
    EXPECT_TRUE(outcome.value->missing.isEmpty());
}

TEST_F(MicrosoftSourceEvents, DefaultCalendarInTheDeltaWindowComesFromTheDeltaCutToTheRange) {
    // The range is half open, from 6 May up to but not including 13 May. `e0` ends exactly at the
    // start and is out, `e3` starts exactly at the end and is out, but the zero-length `e1` at the
    // start is kept.
    replyDelta(
        primaryDeltaPath,
        {titledEvent("e0", "Ends at from", "2024-05-01T08:00:00.0000000",
                     "2024-05-06T00:00:00.0000000"),
         titledEvent("e1", "Zero length at from", "2024-05-06T00:00:00.0000000",
                     "2024-05-06T00:00:00.0000000"),
         titledEvent("e2", "Inside", "2024-05-07T09:00:00.0000000", "2024-05-07T10:00:00.0000000"),
         titledEvent("e3", "Starts at to", "2024-05-13T00:00:00.0000000",
                     "2024-05-13T01:00:00.0000000")});
    const auto outcome = fetch(utc(2024, 5, 6), utc(2024, 5, 13), {work});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(titlesOf(outcome.value->events),
              (QStringList{QStringLiteral("Zero length at from"), QStringLiteral("Inside")}));
    EXPECT_TRUE(outcome.value->missing.isEmpty());
    // The default calendar was answered by the primary delta alone, with no calendar view sent for
    // it.
    EXPECT_EQ(requestCount(viewPath(work)), 0u);
}

TEST_F(MicrosoftSourceEvents, AFailingDeltaReadReportsTheDefaultCalendarAndServesTheRest) {
    // There is no earlier delta state to fall back on, so `work` becomes a gap. The outcome as a
    // whole still succeeds, because `team` is read by a delta of its own.
    graph.server.reply("GET", primaryDeltaPath, ScriptedReply::graphError(500, "x", "down"));
    replyDelta(deltaPath(team), {titledEvent("t1", "Review", "2024-05-07T09:00:00.0000000",
                                             "2024-05-07T10:00:00.0000000")});
    const auto outcome = fetch(utc(2024, 5, 6), utc(2024, 5, 13), {work, team});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(titlesOf(outcome.value->events), QStringList{QStringLiteral("Review")});
    EXPECT_EQ(outcome.value->missing, QSet<QString>{work});
}

TEST_F(MicrosoftSourceEvents, DefaultCalendarOutsideTheDeltaWindowIsReadLikeAnyOther) {
    replyViewEvents(work, QStringLiteral("Planning"));
    const auto outcome = fetch(septFrom, septTo, {work});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(titlesOf(outcome.value->events), QStringList{QStringLiteral("Planning")});
    EXPECT_EQ(requestCount(primaryDeltaPath), 0u);
}

TEST_F(MicrosoftSourceEvents, TheSharedWindowItselfTakesTheSharedPathAndOneSecondMoreDoesNot) {
    const core::GraphSyncWindow window = source->sharedWindow();
    ASSERT_EQ(window.start, utc(2024, 4, 1));
    ASSERT_EQ(window.end, utc(2024, 9, 1));
    replyDelta(deltaPath(team), {});
    replyView(team, valuePage({}));
    // Counts add up from row to row, so the order of the rows matters. The clock stands still: the
    // first row makes the single delta read, and each shifted range is a new view window with one
    // view read, giving 0, 1 and 2.
    struct Case {
        const char* what;
        platform::Date from;
        platform::Date to;
        std::size_t deltaReads;
        std::size_t viewReads;
    } cases[] = {
        {"the window", window.start, window.end, 1, 0},
        {"a second earlier", window.start.addingSeconds(-1), window.end, 1, 1},
        {"a second later", window.start, window.end.addingSeconds(1), 1, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fetch(c.from, c.to, {team}).value) << c.what;
        EXPECT_EQ(requestCount(deltaPath(team)), c.deltaReads) << c.what;
        EXPECT_EQ(requestCount(viewPath(team)), c.viewReads) << c.what;
    }
}

TEST_F(MicrosoftSourceEvents, CalendarViewWindowsAreCachedFor55SecondsWhateverTheOrder) {
    replyViewEvents(team, QStringLiteral("Standup"));
    replyViewEvents(club, QStringLiteral("Match"));
    // The cache key holds the range and the set of calendars; asking for `club` before `team`
    // finds the same entry.
    ASSERT_TRUE(fetch(septFrom, septTo, {team, club}).value);
    advance(54);
    const auto cached = fetch(septFrom, septTo, {club, team});
    ASSERT_TRUE(cached.value);
    EXPECT_EQ(cached.value->events.size(), 2u);
    EXPECT_EQ(requestCount(viewPath(team)), 1u) << "54 s old, and the order does not matter";
    // Age runs from the load and not from the last use: the hit at 54 s did not extend the entry,
    // so it is stale at 55 s.
    advance(1);
    ASSERT_TRUE(fetch(septFrom, septTo, {team, club}).value);
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "55 s old is stale";
}

TEST_F(MicrosoftSourceEvents, SameRequestsInFlightShareOneRead) {
    replyViewEvents(team, QStringLiteral("Standup"));
    // Neither call is waited for yet, so the second, having the same range and calendars, joins
    // the load that the first one began.
    auto first = settle(source->eventsReportingGaps(septFrom, septTo, {team}));
    auto second = settle(source->eventsReportingGaps(septFrom, septTo, {team}));
    ASSERT_TRUE(QCoro::waitFor(std::move(first)).value);
    ASSERT_TRUE(QCoro::waitFor(std::move(second)).value);
    EXPECT_EQ(requestCount(viewPath(team)), 1u);
}

TEST_F(MicrosoftSourceEvents, AFailedReloadAnswersTheOlderWindowElseFails) {
    replyViewEvents(team, QStringLiteral("Standup"));
    // Queued behind the good reply: the first fetch gets the event and the reload gets the 500.
    graph.server.reply("GET", viewPath(team), ScriptedReply::graphError(500, "x", "down"));
    ASSERT_TRUE(fetch(septFrom, septTo, {team}).value);
    // 60 s is beyond the 55 s limit, so the next fetch does send a request and falls back only
    // after that has failed.
    advance(60);
    const auto stale = fetch(septFrom, septTo, {team});
    ASSERT_TRUE(stale.value);
    EXPECT_EQ(titlesOf(stale.value->events), QStringList{QStringLiteral("Standup")});

    // An end one hour later makes a different key. With nothing older under it, the failure
    // becomes an error of the whole outcome, unlike a failing calendar in the shared window, which
    // is listed in `missing`.
    const auto fresh = fetch(septFrom, septTo.addingSeconds(3600), {team});
    EXPECT_TRUE(fresh.error) << "no older window of that key";
}

TEST_F(MicrosoftSourceEvents, ACalendarViewCutOffAtItsCapIsReportedMissing) {
    // The next link leads back to the same path, and the reply there repeats with its link, so the
    // chain has no last page.
    replyView(team, valuePage({titledEvent("t1", "First", "2024-09-03T09:00:00.0000000",
                                           "2024-09-03T10:00:00.0000000")},
                              graph.server.baseURL().toString() + u'/' + viewPath(team) +
                                  QStringLiteral("?$skip=1")));
    // Every page carries a next link: the reader stops at its cap with the rest unread.
    const auto outcome = fetch(septFrom, septTo, {team});
    ASSERT_TRUE(outcome.value);
    // What was read before the cap is still served; `missing` tells the caller that the calendar
    // may hold more.
    EXPECT_FALSE(outcome.value->events.empty());
    EXPECT_EQ(outcome.value->missing, QSet<QString>{team});
}

TEST_F(MicrosoftSourceEvents, ALoadInFlightDuringAnInvalidationIsNotServedAsFreshAfterIt) {
    replyViewEvents(team, QStringLiteral("Before the write"));
    // Loading the list first leaves just the calendar view to be held, so the wait below stops at
    // the event load itself.
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    graph.server.holdWhere([](const RecordedRequest& request) {
        return request.path.endsWith(QStringLiteral("/calendarView"));
    });
    auto pending = settle(source->eventsReportingGaps(septFrom, septTo, {team}));
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 1; }));

    source->invalidate(); // a write succeeded meanwhile
    graph.server.clearReplies();
    // The invalidation also ended the list's freshness, so the second request reads the list again
    // and needs a reply for it. That path does not match the hold and is answered at once.
    replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                    calendarJson(team, QStringLiteral("Team"))});
    replyViewEvents(team, QStringLiteral("After the write"));
    auto afterWrite = settle(source->eventsReportingGaps(septFrom, septTo, {team}));
    // Two held requests prove that the second caller started its own load. Joining the first would
    // have given it events from before the write.
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 2; }))
        << "a request after the invalidation does not join the older load";
    graph.server.release();

    const auto old = QCoro::waitFor(std::move(pending));
    ASSERT_TRUE(old.value) << "the older load still answers its own caller";
    const auto fresh = QCoro::waitFor(std::move(afterWrite));
    ASSERT_TRUE(fresh.value);
    EXPECT_EQ(titlesOf(fresh.value->events), QStringList{QStringLiteral("After the write")});

    // Both loads have ended by now. The cache must hold the newer result, whatever the older load
    // brought, and the count of two shows that this fetch sent nothing.
    const auto cached = fetch(septFrom, septTo, {team});
    ASSERT_TRUE(cached.value);
    EXPECT_EQ(titlesOf(cached.value->events), QStringList{QStringLiteral("After the write")});
    EXPECT_EQ(requestCount(viewPath(team)), 2u);
}

} // namespace
} // namespace orvo::test
