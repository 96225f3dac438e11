/*
 * Checks the shared window, where a calendar's events are loaded once for the whole window and
 * then cut to each requested range. A calendar is read by its delta or, where that is unsupported
 * or absent, by a calendar view over the same window. The tests follow an entry through freshness,
 * shared loads, failure, back-off and invalidation, using request counts, `missing` and `changes`
 * as evidence. A load cut off by the window limit is completed by a second one for whole days,
 * which has a back-off of its own.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSyncError.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

#include <QDirIterator>

namespace orvo::test {
namespace {

const QString work = QStringLiteral("c1");
const QString team = QStringLiteral("c2");
const platform::Date mayFrom = utc(2024, 5, 6);
const platform::Date mayTo = utc(2024, 5, 13);

// Id and times stay the same, so two results made with different titles differ in nothing else.
QJsonObject review(const QString& title = QStringLiteral("Review")) {
    return titledEvent("t1", title, "2024-05-07T09:00:00.0000000", "2024-05-07T10:00:00.0000000");
}

class MicrosoftSourceShared : public MicrosoftSourceFixture {
protected:
    // The limit caps how many events a windowed load reads; the truncation test lowers it to 1.
    void prepare(bool withDelta = true,
                 qsizetype windowLimit = core::MicrosoftSource::sharedWindowLimit) {
        build(true, withDelta, windowLimit);
        replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                        calendarJson(team, QStringLiteral("Team"))});
    }
};

TEST_F(MicrosoftSourceShared, DeltaUnsupportedIsDecidedByTheKindOfFailure) {
    const auto http = [](int status, const char* code) {
        return std::make_exception_ptr(
            core::GraphClientError::http(status, QString::fromLatin1(code), std::nullopt));
    };
    // A true answer makes a calendar give up its delta for good, so failures that may pass, such
    // as 401, 429 or no answer, have to be false. Status 400 is split by its code: those about the
    // sync state or the token ask for a new sync and do not mean that the delta is unsupported.
    struct Case {
        const char* what;
        std::exception_ptr error;
        bool unsupported;
    } cases[] = {
        {"a broken delta chain",
         std::make_exception_ptr(
             core::GraphDeltaSyncError(core::GraphDeltaSyncError::Kind::missingDeltaLink)),
         true},
        {"400 of another kind", http(400, "ErrorInvalidRequest"), true},
        {"400 asking for a fresh sync, any case", http(400, "SyncStateNotFound"), false},
        {"400 about the delta token", http(400, "InvalidDeltaToken"), false},
        {"403", http(403, "Forbidden"), true},
        {"404", http(404, "NotFound"), true},
        {"405", http(405, "x"), true},
        {"501", http(501, "x"), true},
        {"401", http(401, "x"), false},
        {"410", http(410, "x"), false},
        {"429", http(429, "x"), false},
        {"no answer", std::make_exception_ptr(core::GraphClientError::invalidResponse()), false},
        {"nothing", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::MicrosoftSource::isDeltaUnsupported(c.error), c.unsupported) << c.what;
}

TEST_F(MicrosoftSourceShared, EntriesAreFreshFor54SecondsAndStaleAt55) {
    prepare();
    replyDelta(deltaPath(team), {review()});
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    // The entry is used while its age is below 55 s: at 54 s no request is sent, one second later
    // the delta is read again.
    advance(54);
    const auto cached = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(cached.value);
    EXPECT_EQ(titlesOf(cached.value->events), QStringList{QStringLiteral("Review")});
    EXPECT_EQ(requestCount(deltaPath(team)), 1u);
    advance(1);
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(requestCount(deltaPath(team)), 2u);
}

TEST_F(MicrosoftSourceShared, ConcurrentLoadsOfOneCalendarAndWindowShareOneRequest) {
    prepare();
    replyDelta(deltaPath(team), {review()});
    auto first = settle(source->eventsReportingGaps(mayFrom, mayTo, {team}));
    // The ranges differ, from 6 May and from 7 May, but both lie in the same shared window. Loads
    // are joined by calendar and window, so one request serves both.
    auto second = settle(source->eventsReportingGaps(utc(2024, 5, 7), mayTo, {team}));
    ASSERT_TRUE(QCoro::waitFor(std::move(first)).value);
    ASSERT_TRUE(QCoro::waitFor(std::move(second)).value);
    EXPECT_EQ(requestCount(deltaPath(team)), 1u);
}

TEST_F(MicrosoftSourceShared, ACalendarWithoutDeltaFallsBackToWindowsForGood) {
    prepare();
    graph.server.reply("GET", deltaPath(team), ScriptedReply::graphError(403, "x", "no delta"));
    replyView(team, valuePage({review()}));
    // The refused delta and the view that replaces it happen within one fetch, so the caller gets
    // the events and no gap.
    const auto first = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(first.value);
    EXPECT_EQ(titlesOf(first.value->events), QStringList{QStringLiteral("Review")});
    EXPECT_TRUE(first.value->missing.isEmpty()) << "no error is visible";
    const auto windowed = graph.server.requestsTo("GET", viewPath(team));
    ASSERT_EQ(windowed.size(), 1u);
    // The view asks for the whole shared window from 1 April, not just the requested week from 6
    // May, so that its entry can serve other ranges too. The first ten characters are the date.
    EXPECT_EQ(windowed[0].query(QStringLiteral("startDateTime")).left(10),
              QStringLiteral("2024-04-01"));

    // After 60 s the entry is stale and has to be loaded again; only the view count rises, since
    // the refusal is remembered.
    advance(60);
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(requestCount(deltaPath(team)), 1u) << "the delta is not tried again";
    EXPECT_EQ(requestCount(viewPath(team)), 2u);
}

TEST_F(MicrosoftSourceShared, ThrottlingStartsABackOffThatInvalidateEnds) {
    prepare(/*withDelta=*/false);
    graph.server.reply("GET", viewPath(team), ScriptedReply::graphError(503, "x", "busy"));
    // With no older entry to stand in, the throttled calendar is reported as a gap while the
    // outcome itself succeeds.
    const auto failed = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(failed.value);
    EXPECT_EQ(failed.value->missing, QSet<QString>{team});
    const std::size_t afterFailure = requestCount(viewPath(team));

    // One second short of the 60 s back-off. The gap is reported again from memory, without asking
    // the server.
    advance(59);
    const auto backingOff = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(backingOff.value);
    EXPECT_EQ(backingOff.value->missing, QSet<QString>{team});
    EXPECT_EQ(requestCount(viewPath(team)), afterFailure) << "nothing is sent during a back-off";

    graph.server.clearReplies();
    replyCalendars({calendarJson(work, QStringLiteral("Work"), true),
                    calendarJson(team, QStringLiteral("Team"))});
    replyView(team, valuePage({review()}));
    // Reset before the invalidation, because that broadcast is the first of the two expected
    // below.
    changes = 0;
    // The clock still stands at 59 s, so it is the invalidation and not the passing of time that
    // lets the next fetch send a request.
    source->invalidate();
    const auto recovered = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(recovered.value);
    EXPECT_TRUE(recovered.value->missing.isEmpty());
    EXPECT_EQ(changes, 2) << "the invalidation, then the calendar that failed without a cache";
}

TEST_F(MicrosoftSourceShared, AFailureFallsBackToTheEntryOfTheSameWindowEvenAfterInvalidate) {
    prepare(/*withDelta=*/false);
    replyView(team, valuePage({review()}));
    // Used by the second load only; the first one gets the event.
    graph.server.reply("GET", viewPath(team), ScriptedReply::graphError(500, "x", "down"));
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    // The entry loses its freshness but not its events. The next fetch has to ask, fails, and then
    // serves them without reporting a gap.
    source->invalidate();
    const auto fallback = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(fallback.value);
    EXPECT_EQ(titlesOf(fallback.value->events), QStringList{QStringLiteral("Review")});
    EXPECT_TRUE(fallback.value->missing.isEmpty());
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "the entry is no longer fresh";
}

TEST_F(MicrosoftSourceShared, OnlyAChangedResultIsBroadcast) {
    prepare(/*withDelta=*/false);
    replyView(team, valuePage({review()}));
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(changes, 0) << "the first load goes to its caller";
    // 60 s makes the entry stale, so a load really runs and its result is compared with the one
    // held.
    advance(60);
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(changes, 0) << "the same events";
    graph.server.clearReplies();
    replyCalendars({calendarJson(team, QStringLiteral("Team"))});
    // The new title is the sole difference from the stored event, and that is enough for a
    // broadcast.
    replyView(team, valuePage({review(QStringLiteral("Review moved"))}));
    advance(60);
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(changes, 1) << "a changed title";
}

TEST_F(MicrosoftSourceShared, ALoadEndingAfterAnInvalidationAnswersButIsNotKept) {
    prepare(/*withDelta=*/false);
    replyView(team, valuePage({review()}));
    // With the list already cached, the held request below can only be the event load.
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    graph.server.holdWhere([](const RecordedRequest& request) {
        return request.path.endsWith(QStringLiteral("/calendarView"));
    });
    auto pending = settle(source->eventsReportingGaps(mayFrom, mayTo, {team}));
    ASSERT_TRUE(processEventsUntil([&] { return graph.server.heldCount() == 1; }));
    // Falls between the request and its answer. The waiting caller is still served, but events
    // read before the invalidation must not pass as current.
    source->invalidate();
    graph.server.release();
    const auto answered = QCoro::waitFor(std::move(pending));
    ASSERT_TRUE(answered.value);
    EXPECT_EQ(titlesOf(answered.value->events), QStringList{QStringLiteral("Review")});

    // No time has passed, so a stored entry would have answered here; the second request shows
    // that there was none.
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(requestCount(viewPath(team)), 2u) << "nothing was stored as fresh";
}

TEST_F(MicrosoftSourceShared, WithoutAPrimaryDeltaNoStateFileIsWritten) {
    prepare(/*withDelta=*/false);
    replyView(team, valuePage({review()}));
    ASSERT_TRUE(fetch(mayFrom, mayTo, {team}).value);
    EXPECT_EQ(requestCount(deltaPath(team)), 0u);
    // Looks through all subfolders after a complete load, so a state file would be found wherever
    // it lay under the root.
    QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext());
}

// The windowed load stops after one event; the rest of the requested days come from a
// calendar-view load of whole days.
TEST_F(MicrosoftSourceShared, ATruncatedLoadIsCompletedByWholeDaysAfterItsBackOff) {
    prepare(/*withDelta=*/false, /*windowLimit=*/1);
    // The reply function captures this by reference, so changing it later changes the answers
    // without scripting them again.
    bool throttleComplement = true;
    graph.server.respondWith([&](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        // No value passes the request on to the scripted replies, which answer the calendar list.
        if (request.path != viewPath(team))
            return std::nullopt;
        // Both loads use the same path and are told apart by their start: the windowed one begins
        // on 1 April, the completing one near the requested days.
        const bool wholeWindow =
            request.query(QStringLiteral("startDateTime")).startsWith(QStringLiteral("2024-04-01"));
        if (wholeWindow) {
            // Following the link would add nothing, so the partial result stays the same even if
            // the second page is read.
            if (!request.query(QStringLiteral("$skiptoken")).isEmpty())
                return valuePage({});
            return valuePage({review(QStringLiteral("Partial"))},
                             graph.server.baseURL().toString() + u'/' + viewPath(team) +
                                 QStringLiteral("?$skiptoken=2"));
        }
        if (throttleComplement)
            return ScriptedReply::graphError(429, QStringLiteral("x"), QStringLiteral("slow"));
        return valuePage({review(QStringLiteral("Whole day"))});
    });

    // The windowed load yields its single event and the completing load is throttled. The caller
    // gets what there is, with `team` marked as incomplete.
    const auto throttled = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(throttled.value);
    EXPECT_EQ(titlesOf(throttled.value->events), QStringList{QStringLiteral("Partial")});
    EXPECT_EQ(throttled.value->missing, QSet<QString>{team});

    const std::size_t sent = requestCount(viewPath(team));
    // The clock has not moved: the partial entry is still fresh and the back-off has just begun,
    // so neither load sends anything.
    const auto backingOff = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(backingOff.value);
    EXPECT_EQ(backingOff.value->missing, QSet<QString>{team});
    EXPECT_EQ(requestCount(viewPath(team)), sent) << "the complement waits out its back-off";

    throttleComplement = false;
    // Ends the 60 s back-off and also makes the partial entry stale, as that lasts 55 s.
    advance(60);
    changes = 0;
    const auto complete = fetch(mayFrom, mayTo, {team});
    ASSERT_TRUE(complete.value);
    // Both replies carry the event `t1`, and it appears once, with the title from the completing
    // load, which takes precedence over the partial one.
    EXPECT_EQ(titlesOf(complete.value->events), QStringList{QStringLiteral("Whole day")});
    EXPECT_TRUE(complete.value->missing.isEmpty());
    // Reloading the same partial result broadcasts nothing, so the one change comes from the
    // completing load.
    EXPECT_EQ(changes, 1) << "the complement succeeds again after failing";
}

} // namespace
} // namespace orvo::test
