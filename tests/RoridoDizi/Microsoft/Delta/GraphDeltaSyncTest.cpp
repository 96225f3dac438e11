/*
 * Runs a delta sync against a scripted fake server, a temporary folder and a clock moved by hand,
 * then checks the events returned, the requests sent, the file written and the changes announced.
 * Tests that begin with establish() hold "b" and "a" and the token "d1", with the request log
 * emptied, so later counts are their own. The last scripted reply goes on answering, so one reply
 * can serve a retry or a second load. File writes and change announcements happen in the
 * background, so a test settles files or processes pending events before it checks their outcome.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"

#include "RoridoDizi/Microsoft/Delta/GraphDeltaSyncError.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "platform/async/Cancelled.h"
#include "platform/foundation/Json.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Delta/GraphDeltaSyncHarness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QUrl>

#include <functional>

using namespace std::chrono_literals;
using orvo::core::GraphClientError;
using orvo::core::GraphDeltaState;
using orvo::core::GraphDeltaStore;
using orvo::core::GraphDeltaSync;
using orvo::core::GraphDeltaSyncError;
using orvo::core::MicrosoftAccount;
using orvo::platform::Cancelled;
using orvo::test::ana;
using orvo::test::bruno;
using orvo::test::deltaEventJson;
using orvo::test::GraphDeltaSyncHarness;
using orvo::test::holds;
using orvo::test::idsOf;
using orvo::test::modeOf;
using orvo::test::ScriptedReply;
using orvo::test::utc;
using orvo::test::withMember;

namespace {

// One hour before the "b" that establish() holds (May 1, 09:00), so an added "d" with this start
// sorts in front: "d", "b", "a".
const QString may1 = QStringLiteral("2024-05-01T08:00:00.0000000");
// A day later than the "a" of establish() (May 2, 09:00), so sending "a" with this start moves it,
// and it still sorts behind events at may1.
const QString may3 = QStringLiteral("2024-05-03T09:00:00.0000000");

// A short name of the failure: "http 410", "unexpectedLink", "json", "cancelled"; empty for
// none.
QString failureName(const std::exception_ptr& error) {
    // Null stands for success and has to be sorted out first: rethrowing a null exception_ptr is
    // undefined behaviour.
    if (!error)
        return {};
    try {
        // An exception_ptr does not tell its type, so it is thrown again and the handler that
        // takes it picks the name.
        std::rethrow_exception(error);
    } catch (const GraphClientError& failure) {
        // A client error without a status has no HTTP answer to name, so dereferencing the
        // optional is guarded by this test.
        return failure.status() ? QStringLiteral("http %1").arg(*failure.status())
                                : QStringLiteral("invalidResponse");
    } catch (const GraphDeltaSyncError& failure) {
        // There is no default, so a kind not listed here leaves the switch and ends up as "other".
        switch (failure.kind()) {
        case GraphDeltaSyncError::Kind::unexpectedLink:
            return QStringLiteral("unexpectedLink");
        case GraphDeltaSyncError::Kind::missingDeltaLink:
            return QStringLiteral("missingDeltaLink");
        case GraphDeltaSyncError::Kind::pageLimitReached:
            return QStringLiteral("pageLimitReached");
        }
    } catch (const orvo::platform::JsonError&) {
        return QStringLiteral("json");
    } catch (const Cancelled&) {
        return QStringLiteral("cancelled");
    } catch (...) {
    }
    // Reached from the empty catch-all too, so an unforeseen exception type shows as a readable
    // mismatch in the comparing test.
    return QStringLiteral("other");
}

// With no file and no state in memory, the sync must ask for the window by its dates, follow the
// next link to the second page and return both pages as one result.
TEST(GraphDeltaSync, TheFirstCallLoadsTheWholeWindowAndWritesAPrivateFileAtOnce) {
    GraphDeltaSyncHarness fresh;
    fresh.replyDelta(
        GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("a"), may3),
                                     withMember(deltaEventJson(QStringLiteral("c"), may1),
                                                QStringLiteral("isCancelled"), true)},
                                    fresh.link(QStringLiteral("$skiptoken=p2")), std::nullopt));
    fresh.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("b"), may1)},
                                                 std::nullopt,
                                                 fresh.link(QStringLiteral("$deltatoken=d1"))));
    const auto result = fresh.call();

    ASSERT_FALSE(result.error) << failureName(result.error).toStdString();
    // "b" came on the second page but starts on May 1, ahead of "a" on May 3: the result is
    // ordered by start, not by arrival. The cancelled "c" is left out.
    EXPECT_EQ(idsOf(*result.value), (QStringList{"b", "a"}));
    EXPECT_EQ(fresh.requestKinds(), (QStringList{"full", "next:p2"}));
    const auto& first = fresh.server.requests().front();
    EXPECT_EQ(first.path, QStringLiteral("me/calendarView/delta"));
    // The clock stands at 2024-05-15, so the window runs from the first of the previous month to
    // the first of the month four ahead, an exclusive end that takes in the whole of August.
    EXPECT_EQ(first.query(QStringLiteral("startDateTime")), QStringLiteral("2024-04-01T00:00:00Z"));
    EXPECT_EQ(first.query(QStringLiteral("endDateTime")), QStringLiteral("2024-09-01T00:00:00Z"));

    fresh.settleFiles();
    fresh.processPending();
    // A first load is not announced as a change, even after the queued work has had its chance to
    // run.
    EXPECT_EQ(fresh.changes, 0);
    const auto stored = fresh.store->load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accountKey, GraphDeltaSync::accountKey(ana));
    EXPECT_EQ(stored->deltaLink, fresh.link(QStringLiteral("$deltatoken=d1")));
    // The time has to survive the trip through the file exactly, because the age of a stored state
    // is measured from it.
    EXPECT_EQ(stored->syncedAt, fresh.now);
    QStringList storedIds;
    // The stored events are keyed by id, so they come back as "a", "b", unlike the start order of
    // the result.
    for (const auto& [id, event] : stored->events)
        storedIds.append(id);
    EXPECT_EQ(storedIds, (QStringList{"a", "b"}));
    // Bodies and reminder settings are not kept.
    EXPECT_FALSE(stored->events.at(QStringLiteral("a")).body);
    EXPECT_FALSE(stored->events.at(QStringLiteral("a")).isReminderOn);
    EXPECT_FALSE(stored->events.at(QStringLiteral("a")).reminderMinutesBeforeStart);
    EXPECT_EQ(stored->events.at(QStringLiteral("a")).subject, QStringLiteral("Meeting"));
    // Octal modes: the owner alone may enter the folder and read or write the file.
    EXPECT_EQ(modeOf(fresh.store->directory()), 0700);
    EXPECT_EQ(modeOf(fresh.store->filePath()), 0600);
}

// Each scenario starts from the state of establish() and scripts the answers to one further call.
// Failed passes are covered as well: since events are held, the call still returns them and the
// failure is found in lastError().
TEST(GraphDeltaSync, DeltaScenarios) {
    struct Scenario {
        // Also printed as the trace, so a failed expectation names its scenario.
        const char* name;
        // Given the harness, the replies Graph gives to the second call.
        std::function<std::vector<ScriptedReply>(const GraphDeltaSyncHarness&)> replies;
        QStringList ids;
        QStringList requests;
        // Announcements counted after the call, not events changed: three edits in one pass still
        // count as 1.
        int changes;
        QString lastError;
    };
    using H = GraphDeltaSyncHarness;
    // Built from the harness at call time, because a link needs the address of that harness's own
    // server.
    const auto d2 = [](const H& h) { return h.link(QStringLiteral("$deltatoken=d2")); };
    const Scenario scenarios[] = {
        {"changes, additions and removals are applied",
         [&](const H& h) {
             // One page covers the three kinds of edit: "a" is replaced, "d" is new and "b" is
             // removed. From "b", "a" the result becomes "d", "a".
             return std::vector{H::page(
                 {deltaEventJson(QStringLiteral("a"), may3, QStringLiteral("Moved")),
                  deltaEventJson(QStringLiteral("d"), may1),
                  QJsonObject{
                      {QStringLiteral("id"), QStringLiteral("b")},
                      {QStringLiteral("@removed"),
                       QJsonObject{{QStringLiteral("reason"), QStringLiteral("deleted")}}}}},
                 std::nullopt, d2(h))};
         },
         {"d", "a"},
         {"delta:d1"},
         1,
         {}},
        {"a cancelled event leaves",
         [&](const H& h) {
             // A cancelled event arrives as an ordinary entry without a removal mark, and still
             // has to take the held "a" away.
             return std::vector{H::page({withMember(deltaEventJson(QStringLiteral("a"), may3),
                                                    QStringLiteral("isCancelled"), true)},
                                        std::nullopt, d2(h))};
         },
         {"b"},
         {"delta:d1"},
         1,
         {}},
        {"removing an event that is not held changes nothing",
         [&](const H& h) {
             // The id "zz" matches nothing held, so the state stays equal and no change is
             // announced, although the pass itself succeeds.
             return std::vector{H::page({QJsonObject{{QStringLiteral("id"), QStringLiteral("zz")},
                                                     {QStringLiteral("@removed"), QJsonValue()}}},
                                        std::nullopt, d2(h))};
         },
         {"b", "a"},
         {"delta:d1"},
         0,
         {}},
        {"a changed event that cannot be read is not kept in its old version",
         [&](const H& h) {
             // The entry has an id but its start is a number. The pass goes on and drops "a",
             // since the server has said that the held version is out of date.
             return std::vector{H::page({QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                                     {QStringLiteral("start"), 42}}},
                                        std::nullopt, d2(h))};
         },
         {"b"},
         {"delta:d1"},
         1,
         {}},
        {"changes spread over pages arrive together",
         [&](const H& h) {
             // "d" is added by the first page and "a" removed by the second. A single announcement
             // shows that the pages are gathered first and applied as one.
             return std::vector{H::page({deltaEventJson(QStringLiteral("d"), may1)},
                                        h.link(QStringLiteral("$skiptoken=p2")), std::nullopt),
                                H::page({QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                                     {QStringLiteral("@removed"), QJsonObject()}}},
                                        std::nullopt, d2(h))};
         },
         {"d", "b"},
         {"delta:d1", "next:p2"},
         1,
         {}},
        {"a page with both links ends the chain",
         [&](const H& h) {
             // The delta link wins over the next link, so "p2" is not requested and the page's "d"
             // is applied.
             return std::vector{H::page({deltaEventJson(QStringLiteral("d"), may1)},
                                        h.link(QStringLiteral("$skiptoken=p2")), d2(h))};
         },
         {"d", "b", "a"},
         {"delta:d1"},
         1,
         {}},
        {"410 Gone reloads the window in the same call",
         [&](const H& h) {
             // The token is given up and the second reply answers a full load. Its events replace
             // the held ones instead of being merged with them, so "e" alone remains, and the
             // recovered failure leaves no lastError().
             return std::vector{
                 ScriptedReply::graphError(410, QStringLiteral("SyncStateNotFound"),
                                           QStringLiteral("gone")),
                 H::page({deltaEventJson(QStringLiteral("e"), may1)}, std::nullopt, d2(h))};
         },
         {"e"},
         {"delta:d1", "full"},
         1,
         {}},
        {"400 asking to resync, in any letter case, reloads the window",
         [&](const H& h) {
             // Same path as for 410, but here the error code decides, and it is compared without
             // regard to case.
             return std::vector{
                 ScriptedReply::graphError(400, QStringLiteral("ReSyncRequired"),
                                           QStringLiteral("start again")),
                 H::page({deltaEventJson(QStringLiteral("e"), may1)}, std::nullopt, d2(h))};
         },
         {"e"},
         {"delta:d1", "full"},
         1,
         {}},
        {"another 400 keeps the events held and no reload follows",
         [&](const H&) {
             // Without a resync code a 400 is an ordinary failure. The call answers with what it
             // holds, and one request shows that no full load was tried.
             return std::vector{ScriptedReply::graphError(400, QStringLiteral("BadRequest"),
                                                          QStringLiteral("no"))};
         },
         {"b", "a"},
         {"delta:d1"},
         0,
         QStringLiteral("http 400")},
        {"a next link to another host is not followed: the window is loaded afresh",
         [&](const H& h) {
             // The first page had already brought "d", but the chain is abandoned, so "d" must not
             // leak into the result of the full load that follows.
             return std::vector{
                 H::page({deltaEventJson(QStringLiteral("d"), may1)},
                         QStringLiteral(
                             "https://graph.example.net/v1.0/me/calendarView/delta?$skiptoken=x"),
                         std::nullopt),
                 H::page({deltaEventJson(QStringLiteral("e"), may1)}, std::nullopt, d2(h))};
         },
         {"e"},
         {"delta:d1", "full"},
         1,
         {}},
        {"a next link to another host, met by the full load too, changes nothing",
         [&](const H&) {
             // The single reply answers the delta request and then the full load, so both chains
             // meet the bad link. The fallback happens once and does not loop, and the held events
             // survive both failures.
             return std::vector{
                 H::page({deltaEventJson(QStringLiteral("d"), may1)},
                         QStringLiteral(
                             "https://graph.example.net/v1.0/me/calendarView/delta?$skiptoken=x"),
                         std::nullopt)};
         },
         {"b", "a"},
         {"delta:d1", "full"},
         0,
         QStringLiteral("unexpectedLink")},
        {"a next link whose scheme is written in capitals is refused",
         [&](const H& h) {
             // The rest of the link is what the fake server would send, so the altered beginning
             // is what gets it turned down. The same page answers the full load, which fails in
             // the same way.
             QString next = h.link(QStringLiteral("$skiptoken=x"));
             next.replace(0, 5, QStringLiteral("HTTPS"));
             return std::vector{H::page({}, next, std::nullopt)};
         },
         {"b", "a"},
         {"delta:d1", "full"},
         0,
         QStringLiteral("unexpectedLink")},
        {"a chain that stops without a delta link changes nothing",
         [&](const H&) {
             // Without a delta link the pass could not tell where to resume, so "d" is discarded.
             // Unlike an unexpected link, this failure does not lead to a full load.
             return std::vector{
                 H::page({deltaEventJson(QStringLiteral("d"), may1)}, std::nullopt, std::nullopt)};
         },
         {"b", "a"},
         {"delta:d1"},
         0,
         QStringLiteral("missingDeltaLink")},
        {"a page with an entry without id fails the pass",
         [&](const H& h) {
             // An entry that cannot be tied to an id could concern any held event, so the whole
             // page is rejected, unlike the entry with an unreadable start but a known id.
             return std::vector{
                 H::page({QJsonObject{{QStringLiteral("subject"), QStringLiteral("?")}}},
                         std::nullopt, d2(h))};
         },
         {"b", "a"},
         {"delta:d1"},
         0,
         QStringLiteral("json")},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        GraphDeltaSyncHarness h;
        h.establish();
        // Past the age up to which results are served from memory (10 seconds is still fresh, 25
        // is not); without this step no request would be sent.
        h.advance(25);
        for (ScriptedReply& reply : scenario.replies(h))
            h.replyDelta(std::move(reply));

        const auto result = h.call();
        // Holds for failing scenarios too. A failed assertion leaves the whole test, so the
        // scenarios after it do not run.
        ASSERT_FALSE(result.error) << failureName(result.error).toStdString();
        EXPECT_EQ(idsOf(*result.value), scenario.ids);
        EXPECT_EQ(h.requestKinds(), scenario.requests);
        // Checked before pending events are processed: the announcement has to be queued, so that
        // a handler cannot re-enter the sync in the middle of a call.
        EXPECT_EQ(h.changes, 0) << "the change handler never runs inside the call";
        h.processPending();
        EXPECT_EQ(h.changes, scenario.changes);
        EXPECT_EQ(failureName(h.sync->lastError()), scenario.lastError);
    }
}

TEST(GraphDeltaSync, FreshResultsComeFromMemoryUntilTheyAgeOrAreMarkedStale) {
    GraphDeltaSyncHarness h;
    h.establish();
    h.replyDelta(
        GraphDeltaSyncHarness::page({}, std::nullopt, h.link(QStringLiteral("$deltatoken=d2"))));

    // Ten seconds after the load the held events are young enough, and the server sees nothing.
    h.advance(10);
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"b", "a"}));
    EXPECT_TRUE(h.server.requests().empty());

    // Now 25 seconds after the load, which is too old, so a delta request goes out with the stored
    // token.
    h.advance(15);
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"b", "a"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"delta:d1"}));

    // One second would count as fresh; the mark alone causes this request. It carries "d2", so the
    // empty pass before it did replace the token in memory.
    h.advance(1);
    h.sync->markStale();
    h.call();
    EXPECT_EQ(h.requestKinds(), (QStringList{"delta:d1", "delta:d2"}));
}

// A pass without changes still brings a new token. The file may lag behind by that token for a
// while, which saves a write on each empty pass.
TEST(GraphDeltaSync, AnUnchangedStateIsWrittenAtMostEveryTenMinutes) {
    GraphDeltaSyncHarness h;
    h.establish();
    // Waits for pending writes first, otherwise the old link could be read while a newer one is on
    // its way to disk.
    const auto storedLink = [&] {
        h.settleFiles();
        return h.store->load()->deltaLink;
    };
    h.replyDelta(
        GraphDeltaSyncHarness::page({}, std::nullopt, h.link(QStringLiteral("$deltatoken=d2"))));
    h.replyDelta(
        GraphDeltaSyncHarness::page({}, std::nullopt, h.link(QStringLiteral("$deltatoken=d3"))));
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("d"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d4"))));

    // 25 seconds after the first write and nothing changed, so "d2" stays in memory and the file
    // keeps "d1".
    h.advance(25);
    h.call();
    EXPECT_EQ(storedLink(), h.link(QStringLiteral("$deltatoken=d1")));
    // 625 seconds after the first write, so the ten minutes are over and "d3" is written although
    // no event changed.
    h.advance(600);
    h.call();
    EXPECT_EQ(storedLink(), h.link(QStringLiteral("$deltatoken=d3")));
    // Just 25 seconds after the last write, but "d" is new, and a changed state does not wait for
    // the ten minutes.
    h.advance(25);
    h.call();
    EXPECT_EQ(storedLink(), h.link(QStringLiteral("$deltatoken=d4")));
}

TEST(GraphDeltaSync, TheFirstDayOfANewMonthReloadsTheMovedWindow) {
    GraphDeltaSyncHarness h;
    h.establish();
    // Ten seconds into June in UTC. The window becomes May 1 to October 1, and the token held
    // belongs to April 1 to September 1, so it cannot be used for the new range.
    h.now = utc(2024, 6, 1, 0, 0, 10);
    h.replyDelta(GraphDeltaSyncHarness::page(
        {deltaEventJson(QStringLiteral("a"), QStringLiteral("2024-05-02T09:00:00.0000000"))},
        std::nullopt, h.link(QStringLiteral("$deltatoken=june"))));

    const auto result = h.call();
    EXPECT_EQ(idsOf(*result.value), (QStringList{"a"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));
    EXPECT_EQ(h.server.requests().front().query(QStringLiteral("startDateTime")),
              QStringLiteral("2024-05-01T00:00:00Z"));
    EXPECT_EQ(h.sync->window().end, utc(2024, 10, 1));
    // The end may coincide with the end of the window; one second beyond it is no longer covered.
    EXPECT_TRUE(h.sync->covers(utc(2024, 5, 1), utc(2024, 10, 1)));
    EXPECT_FALSE(h.sync->covers(utc(2024, 5, 1), utc(2024, 10, 1, 0, 0, 1)));
}

// With no events to fall back on, the failure reaches the caller, and calls within the next minute
// repeat it without a request.
TEST(GraphDeltaSync, ThrottlingWithoutEventsFailsAndBacksOffForAMinute) {
    GraphDeltaSyncHarness h;
    h.replyDelta(
        ScriptedReply::graphError(429, QStringLiteral("TooManyRequests"), QStringLiteral("slow")));

    EXPECT_EQ(failureName(h.call().error), QStringLiteral("http 429"));
    // The client repeated twice on its own, after one and two seconds.
    EXPECT_EQ(h.server.requests().size(), 3u);
    // The waits are recorded by the fixture and do not move the harness clock, so the back-off
    // below is measured by advance() alone.
    EXPECT_EQ(h.sleeps, (std::vector<std::chrono::milliseconds>{1000ms, 2000ms}));

    // 59 seconds in, the remembered failure is given back and the count stays at 3.
    h.advance(59);
    EXPECT_EQ(failureName(h.call().error), QStringLiteral("http 429"));
    EXPECT_EQ(h.server.requests().size(), 3u);

    // 61 seconds in, the back-off has ended: one attempt and two repeats again, 3 + 3 = 6.
    h.advance(2);
    h.call();
    EXPECT_EQ(h.server.requests().size(), 6u);
}

TEST(GraphDeltaSync, ThrottlingWithEventsAnswersWithThemAndSendsNothingForAMinute) {
    GraphDeltaSyncHarness h;
    h.establish();
    // The zero governs the client's own repeats; it does not shorten the minute for which the sync
    // holds back.
    h.replyDelta(ScriptedReply::graphError(503, QStringLiteral("Busy"), QStringLiteral("slow"))
                     .withHeader("Retry-After", "0"));
    h.advance(25);
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"b", "a"}));
    EXPECT_EQ(h.server.requests().size(), 3u);

    // 40 seconds would be stale enough for a new request, so it is the back-off that keeps the
    // count at 3.
    h.advance(40);
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"b", "a"}));
    EXPECT_EQ(h.server.requests().size(), 3u);
    EXPECT_EQ(failureName(h.sync->lastError()), QStringLiteral("http 503"));
}

TEST(GraphDeltaSync, TwoCallsTogetherShareOneChainAndAnnounceOneChange) {
    GraphDeltaSyncHarness h;
    h.establish();
    h.advance(25);
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("d"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d2"))));
    // Both calls are made before either is awaited, so the second one meets the pass of the first.
    // The scripted reply would answer a second chain too, which would then show in requestKinds().
    auto first = h.sync->events(ana);
    auto second = h.sync->events(ana);
    const auto one = orvo::test::waitForOutcome(std::move(first));
    const auto two = orvo::test::waitForOutcome(std::move(second));

    EXPECT_EQ(idsOf(*one.value), (QStringList{"d", "b", "a"}));
    EXPECT_EQ(idsOf(*two.value), idsOf(*one.value));
    EXPECT_EQ(h.requestKinds(), (QStringList{"delta:d1"}));
    h.processPending();
    EXPECT_EQ(h.changes, 1);
}

TEST(GraphDeltaSync, AStoredStateOfTheAccountIsUpdatedWithADeltaAfterARestart) {
    GraphDeltaSyncHarness h;
    h.establish();
    // The new sync shares the store but holds nothing in memory, as after a restart. It has no
    // onChange either, since the harness sets that on its first sync.
    h.sync = h.makeSync();
    h.replyDelta(
        GraphDeltaSyncHarness::page({}, std::nullopt, h.link(QStringLiteral("$deltatoken=d2"))));

    // The file looks fresh (written this very second), but a restart always asks.
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"b", "a"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"delta:d1"}));
    EXPECT_TRUE(h.sync->hasState());
}

// The key decides whose state may be used, both for the events in memory and for those in the
// file.
TEST(GraphDeltaSync, AnotherAccountsStateIsNeverServed) {
    const MicrosoftAccount anaInCapitals{QStringLiteral("Ana"), QStringLiteral("ANA@Contoso.com"),
                                         QStringLiteral("tenant-1")};
    const MicrosoftAccount anaElsewhere{QStringLiteral("Ana"), QStringLiteral("ana@contoso.com"),
                                        QStringLiteral("tenant-9")};
    // The display names differ as well ("Ana" and "Ana Lima"), so the name has no part in the key
    // and the letter case of the address does not matter.
    EXPECT_EQ(GraphDeltaSync::accountKey(anaInCapitals), GraphDeltaSync::accountKey(ana));
    // Case folding has to reach beyond ASCII, and an account without a tenant must still give a
    // key.
    EXPECT_EQ(GraphDeltaSync::accountKey(
                  {QStringLiteral("Élia"), QStringLiteral("ÉLIA@CONTOSO.COM"), std::nullopt}),
              GraphDeltaSync::accountKey(
                  {QStringLiteral("Élia"), QStringLiteral("élia@contoso.com"), std::nullopt}));
    EXPECT_NE(GraphDeltaSync::accountKey(anaElsewhere), GraphDeltaSync::accountKey(ana));
    // 64 lowercase hexadecimal digits, anchored at both ends, so the address cannot be read off
    // the key.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A[0-9a-f]{64}\\z"))
                    .match(GraphDeltaSync::accountKey(ana))
                    .hasMatch());

    GraphDeltaSyncHarness h;
    h.establish();
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("x"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=x1"))));
    // No time has passed since establish(), yet nothing is served from memory: freshness counts
    // for the same account only.
    EXPECT_EQ(idsOf(*h.call(anaElsewhere).value), (QStringList{"x"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));

    // After a restart, a file of another account is left alone and a full load follows.
    h.settleFiles();
    h.sync = h.makeSync();
    // Forgets the requests but not the replies, so the page with "x" answers this account's full
    // load as well.
    h.server.clear();
    EXPECT_EQ(idsOf(*h.call(bruno).value), (QStringList{"x"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));
}

TEST(GraphDeltaSync, AResetCancelsThePassInFlightAndKeepsNothingOfIt) {
    GraphDeltaSyncHarness h;
    h.establish();
    h.advance(25);
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("d"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d2"))));
    // The sign-out arrives while Graph works on the request.
    h.server.respondWith([&](const orvo::test::RecordedRequest&) {
        // Runs while the pass is waiting for its answer. Returning an empty optional then lets the
        // scripted page go out, so a late but valid answer meets a sync that has been reset.
        h.sync->reset();
        return std::optional<ScriptedReply>();
    });

    const auto result = h.call();
    EXPECT_TRUE(holds<Cancelled>(result.error));
    EXPECT_FALSE(h.sync->hasState());
    // Being cancelled is not recorded as a failure of the sync.
    EXPECT_FALSE(h.sync->lastError());
    h.settleFiles();
    h.processPending();
    // establish() had written this file, so the reset must remove it as well as stop a new write.
    EXPECT_FALSE(QFile::exists(h.store->filePath()));
    EXPECT_EQ(h.changes, 0);
}

TEST(GraphDeltaSync, AResetDropsTheWriteOfThePassBeforeItAndTheNextCallStartsAfresh) {
    GraphDeltaSyncHarness h;
    h.establish();
    // Starts from the file, so the pass below loads the stored state, adds "d" and has a change to
    // write.
    h.sync = h.makeSync();
    h.advance(25);
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("d"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d2"))));
    ASSERT_FALSE(h.call().error);
    // Called before the files are settled, so the write of that pass may still be pending. It must
    // not bring the file back after the removal.
    h.sync->reset();
    h.settleFiles();
    EXPECT_FALSE(QFile::exists(h.store->filePath()));

    // A file that shows up again is not read: the next call loads the window.
    GraphDeltaState lingering;
    // Account, window and time all fit the next call, so this state would be used if the file were
    // read, and the request would be "delta:old".
    lingering.accountKey = GraphDeltaSync::accountKey(ana);
    lingering.window = h.sync->window();
    lingering.deltaLink = h.link(QStringLiteral("$deltatoken=old"));
    lingering.syncedAt = h.now;
    h.store->save(lingering);
    h.server.clear();
    h.call();
    EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));
}

// Signing out goes through the primary, so its reset must also reach files that belong to other
// sync objects in the same folder.
TEST(GraphDeltaSync, AResetOfThePrimaryRemovesEverySecondaryFileAndItsPendingWrite) {
    GraphDeltaSyncHarness h;
    const QString calendarId = QStringLiteral("AAMk/x=");
    const auto secondary = h.sync->makeSecondary(calendarId);
    // The slash and the equals sign of the id are percent-encoded; a bare slash would split the id
    // into two path segments.
    const QString path = QStringLiteral("me/calendars/AAMk%2Fx%3D/calendarView/delta");
    EXPECT_EQ(secondary->deltaPath(), path);
    EXPECT_EQ(secondary->calendarId(), calendarId);
    // The handler of the primary is not passed on to the secondary.
    EXPECT_FALSE(secondary->onChange);
    EXPECT_EQ(secondary->store()->filePath(),
              QDir(h.store->directory()).filePath(GraphDeltaStore::secondaryFileName(calendarId)));

    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("s"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=s1"), path)),
                 path);
    EXPECT_EQ(idsOf(*orvo::test::waitForOutcome(secondary->events(ana)).value), (QStringList{"s"}));
    // The secondary's write has not been awaited, so the reset may find it pending, on disk or in
    // between.
    h.sync->reset();
    h.settleFiles();
    // Each store has background work of its own; waiting for the primary's alone could miss a late
    // write by the secondary.
    QCoro::waitFor(secondary->store()->backgroundWorkFinished());
    EXPECT_FALSE(QFile::exists(secondary->store()->filePath()));
}

TEST(GraphDeltaSync, PruningKeepsTheSecondaryFilesOfCalendarsStillShown) {
    GraphDeltaSyncHarness h;
    const QString path = QStringLiteral("me/calendars/%1/calendarView/delta");
    std::vector<std::shared_ptr<GraphDeltaSync>> secondaries;
    for (const QString& id : {QStringLiteral("kept"), QStringLiteral("dropped")}) {
        secondaries.push_back(h.sync->makeSecondary(id));
        // Even an empty window is stored, so both calendars have a file to be kept or dropped.
        h.replyDelta(GraphDeltaSyncHarness::page(
                         {}, std::nullopt, h.link(QStringLiteral("$deltatoken=1"), path.arg(id))),
                     path.arg(id));
        ASSERT_FALSE(orvo::test::waitForOutcome(secondaries.back()->events(ana)).error);
        // The file must be on disk before the pruning, or a late write could put the dropped one
        // back.
        QCoro::waitFor(secondaries.back()->store()->backgroundWorkFinished());
    }
    // An empty list keeps nothing, so this would delete both files if a secondary could prune. The
    // "kept" file found below shows that the call has no effect.
    secondaries[0]->clearSecondaryFiles({});
    h.sync->clearSecondaryFiles({QStringLiteral("kept")});
    h.settleFiles();
    EXPECT_TRUE(QFile::exists(secondaries[0]->store()->filePath()));
    EXPECT_FALSE(QFile::exists(secondaries[1]->store()->filePath()));
}

TEST(GraphDeltaSync, AChainTooLongToFollowFallsBackToAFullLoad) {
    GraphDeltaSyncHarness h;
    h.establish();
    h.advance(25);
    int pages = 0;
    // Answers a full load with a finished chain and anything else with one more next link. The
    // counter gives each link a new token, so the chain ends by its length and not by a repeated
    // link.
    h.server.respondWith([&](const orvo::test::RecordedRequest& request) {
        ++pages;
        if (!request.query(QStringLiteral("startDateTime")).isEmpty())
            return std::optional(GraphDeltaSyncHarness::page(
                {deltaEventJson(QStringLiteral("e"), may1)}, std::nullopt,
                h.link(QStringLiteral("$deltatoken=fresh"))));
        return std::optional(GraphDeltaSyncHarness::page(
            {}, h.link(QStringLiteral("$skiptoken=%1").arg(pages)), std::nullopt));
    });

    const auto result = h.call();
    ASSERT_FALSE(result.error) << failureName(result.error).toStdString();
    EXPECT_EQ(idsOf(*result.value), (QStringList{"e"}));
    // The delta request counts as the first page: maxPagesPerChain requests are spent on the
    // chain, then one on the full load.
    EXPECT_EQ(h.server.requests().size(), std::size_t{GraphDeltaSync::maxPagesPerChain} + 1);
    EXPECT_EQ(h.requestKinds().last(), QStringLiteral("full"));
}

// A full load has nothing further to fall back on, so reaching the limit is an error for the
// caller. The page count shows that no second load was started.
TEST(GraphDeltaSync, AFullLoadTooLongToFollowFails) {
    GraphDeltaSyncHarness h;
    int pages = 0;
    h.server.respondWith([&](const orvo::test::RecordedRequest&) {
        ++pages;
        return std::optional(GraphDeltaSyncHarness::page(
            {}, h.link(QStringLiteral("$skiptoken=%1").arg(pages)), std::nullopt));
    });
    EXPECT_EQ(failureName(h.call().error), QStringLiteral("pageLimitReached"));
    EXPECT_EQ(pages, GraphDeltaSync::maxPagesPerChain);
}

TEST(GraphDeltaSync, AStoredDeltaLinkThatIsNoUrlReloads) {
    GraphDeltaSyncHarness h;
    GraphDeltaState broken;
    // The other fields are valid, so the link is the one thing that can stop the stored state from
    // being updated with a delta.
    broken.accountKey = GraphDeltaSync::accountKey(ana);
    broken.window = h.sync->window();
    broken.deltaLink = QStringLiteral("http://[not a url");
    broken.syncedAt = h.now;
    h.store->save(broken);
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("e"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d2"))));

    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"e"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));
}

// A stored link the client would refuse is given up at once, or every pass would fail on it
// and the events held would never be brought up to date.
TEST(GraphDeltaSync, AStoredDeltaLinkWeWouldNotFollowGivesWayToAFullLoad) {
    using H = GraphDeltaSyncHarness;
    // Each link differs from a usable one in a single respect. The paths with dot segments would
    // resolve to the calendar's own path and are turned down all the same.
    struct Case {
        const char* what;
        std::function<QString(const H&)> link;
    } cases[] = {
        {"another host",
         [](const H&) {
             return QStringLiteral(
                 "https://graph.example.net/v1.0/me/calendarView/delta?$deltatoken=foreign");
         }},
        {"another port",
         [](const H& h) {
             QUrl url(h.link(QStringLiteral("$deltatoken=foreign")));
             // Picks 1, or 2 if the server itself is on 1, so that the port is sure to differ.
             url.setPort(url.port() == 1 ? 2 : 1);
             return url.toString();
         }},
        {"a \".\" segment",
         [](const H& h) {
             return h.link(QStringLiteral("$deltatoken=foreign"),
                           QStringLiteral("me/./calendarView/delta"));
         }},
        {"a \"..\" segment",
         [](const H& h) {
             return h.link(QStringLiteral("$deltatoken=foreign"),
                           QStringLiteral("me/events/../calendarView/delta"));
         }},
        {"an encoded \"..\" segment",
         [](const H& h) {
             // %2E is an encoded dot, so the check has to see through the encoding and not just
             // compare the raw text.
             return h.link(QStringLiteral("$deltatoken=foreign"),
                           QStringLiteral("me/events/%2E%2E/calendarView/delta"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphDeltaSyncHarness h;
        h.establish();
        GraphDeltaState stored = *h.store->load();
        stored.deltaLink = c.link(h);
        h.store->save(stored);
        // The existing sync still has the good "d1" in memory; a new one has to take its link from
        // the altered file.
        h.sync = h.makeSync();
        h.replyDelta(H::page({deltaEventJson(QStringLiteral("e"), may1)}, std::nullopt,
                             h.link(QStringLiteral("$deltatoken=d2"))));

        const auto result = h.call();
        ASSERT_FALSE(result.error) << failureName(result.error).toStdString();
        EXPECT_EQ(idsOf(*result.value), (QStringList{"e"}));
        // A single request: the link is dropped before anything is sent, not after a failed
        // attempt, which is also why lastError() stays empty.
        EXPECT_EQ(h.requestKinds(), (QStringList{"full"}));
        EXPECT_FALSE(h.sync->lastError());
        h.settleFiles();
        // The link in the file is replaced as well, so the next restart can go on with a delta.
        EXPECT_EQ(h.store->load()->deltaLink, h.link(QStringLiteral("$deltatoken=d2")));
    }
}

// A foreign delta link at the end of a chain does not spoil the page it came with: the events are
// kept and the link alone is discarded.
TEST(GraphDeltaSync, AReturnedDeltaLinkToAnotherHostIsDroppedSoTheNextPassLoadsInFull) {
    GraphDeltaSyncHarness h;
    h.replyDelta(GraphDeltaSyncHarness::page(
        {deltaEventJson(QStringLiteral("a"), may3)}, std::nullopt,
        QStringLiteral("https://graph.example.net/v1.0/me/calendarView/delta?$deltatoken=x")));
    EXPECT_EQ(idsOf(*h.call().value), (QStringList{"a"}));
    h.settleFiles();
    // An empty link marks a state whose events can be served but which cannot be updated by a
    // delta.
    EXPECT_TRUE(h.store->load()->deltaLink.isEmpty());

    // Drops the page with the foreign link, leaving the one with "e" to answer. The request log is
    // kept, hence two entries of "full" below.
    h.server.clearReplies();
    h.replyDelta(GraphDeltaSyncHarness::page({deltaEventJson(QStringLiteral("e"), may1)},
                                             std::nullopt,
                                             h.link(QStringLiteral("$deltatoken=d2"))));
    h.advance(25);
    const auto next = h.call();
    ASSERT_FALSE(next.error) << failureName(next.error).toStdString();
    EXPECT_EQ(idsOf(*next.value), (QStringList{"e"}));
    EXPECT_EQ(h.requestKinds(), (QStringList{"full", "full"}));
    EXPECT_FALSE(h.sync->lastError());
}

// A 410 is enough by itself, while a 400 needs one of the known codes. A 404 does not qualify even
// with such a code, and neither do cancellation, an invalid response or no error.
TEST(GraphDeltaSync, ResyncIsAskedForBy410AndBySyncStateCodes) {
    struct Case {
        std::exception_ptr error;
        bool resync;
    };
    const auto http = [](int status, std::optional<QString> code) {
        return std::make_exception_ptr(
            GraphClientError::http(status, std::move(code), std::nullopt));
    };
    const Case cases[] = {
        {http(410, std::nullopt), true},
        {http(400, QStringLiteral("SyncStateInvalid")), true},
        {http(400, QStringLiteral("resyncRequired")), true},
        {http(400, QStringLiteral("InvalidDeltaToken")), true},
        {http(400, QStringLiteral("BadRequest")), false},
        {http(400, std::nullopt), false},
        {http(404, QStringLiteral("SyncStateNotFound")), false},
        {std::make_exception_ptr(GraphClientError::invalidResponse()), false},
        {std::make_exception_ptr(Cancelled()), false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphDeltaSync::requiresResync(c.error), c.resync)
            << failureName(c.error).toStdString();
}

} // namespace
