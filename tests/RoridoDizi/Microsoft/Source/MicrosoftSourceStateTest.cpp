/*
 * Checks how the calendar source behaves around its account: starting with or without one, signing
 * in, signing out and switching to another. The fixture's build() creates the source, so files
 * that a start should find are written before it, and account changes such as auth->signOut() come
 * after it. The tests then look at the source's cached data, its cache generation and the number
 * of broadcasts, which the fixture's observation counts in changes.
 */
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

#include <QFile>

namespace orvo::test {
namespace {

class MicrosoftSourceState : public MicrosoftSourceFixture {};

TEST_F(MicrosoftSourceState, SignedOutStartResetsTheDeltaStateOfAnEarlierAccount) {
    const QString stale = QDir(root.path()).filePath(QStringLiteral("delta/graph-delta.json"));
    QDir().mkpath(QDir(root.path()).filePath(QStringLiteral("delta")));
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();

    build(/*signedIn=*/false);
    // The file is checked once the store's background work is over; an earlier check could run
    // before the removal.
    QCoro::waitFor(deltaStore->backgroundWorkFinished());

    EXPECT_FALSE(source->account());
    EXPECT_FALSE(source->canCreateOnlineMeetings());
    EXPECT_FALSE(QFile::exists(stale)) << "no delta state survives a start while signed out";
}

TEST_F(MicrosoftSourceState, SignedInStartServesTheAccountAndKeepsTheDeltaFile) {
    const QString kept = QDir(root.path()).filePath(QStringLiteral("delta/graph-delta.json"));
    QDir().mkpath(QDir(root.path()).filePath(QStringLiteral("delta")));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    build();
    // Waiting matters for a file that should stay as well: without it the test could pass merely
    // because a removal had not run yet.
    QCoro::waitFor(deltaStore->backgroundWorkFinished());

    EXPECT_EQ(source->account(), ana);
    EXPECT_TRUE(source->canCreateOnlineMeetings());
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(MicrosoftSourceState, SignOutEmptiesTheCachedListAndBroadcastsOnce) {
    build();
    replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work"), true)});
    ASSERT_FALSE(waitForOutcome(source->graphCalendars()).error);
    ASSERT_EQ(source->cachedCalendars().size(), 1u);
    // Drops whatever the setup and the list read added to the count, so the 1 below belongs to
    // signOut() alone.
    changes = 0;

    // Nothing is awaited before the next checks, so the broadcast and the emptied cache have to be
    // there when signOut() returns.
    auth->signOut();

    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(source->account());
    EXPECT_TRUE(source->cachedCalendars().empty());
    EXPECT_FALSE(source->defaultCalendarId());
    const auto reads = waitForOutcome(source->calendars());
    EXPECT_TRUE(reads.value && reads.value->empty());
    const auto events = fetch(utc(2024, 5, 1), utc(2024, 5, 2), {QStringLiteral("c1")});
    ASSERT_TRUE(events.value);
    EXPECT_TRUE(events.value->events.empty());
    // The calendar asked for is not reported as missing: being signed out gives an empty answer,
    // not a failed read.
    EXPECT_TRUE(events.value->missing.isEmpty());
    EXPECT_EQ(requestCount(calendarsPath), 1u) << "nothing is requested while signed out";
}

TEST_F(MicrosoftSourceState, AccountSwitchForgetsTheUnavailableListAndBroadcastsOnce) {
    build();
    graph.server.reply("GET", calendarsPath, ScriptedReply::graphError(500, "x", "down"));
    ASSERT_TRUE(waitForOutcome(source->graphCalendars()).error);
    ASSERT_TRUE(source->isCalendarListUnavailable());
    const auto before = source->cacheGeneration();
    changes = 0;

    signIn(*auth, bruno);

    EXPECT_EQ(source->account(), bruno);
    EXPECT_FALSE(source->isCalendarListUnavailable());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(source->cacheGeneration(), before + 1);
}

TEST_F(MicrosoftSourceState, SignInServesTheNewAccountAndBroadcastsOnce) {
    build(/*signedIn=*/false);
    signIn(*auth, ana);
    EXPECT_EQ(source->account(), ana);
    EXPECT_TRUE(source->canCreateOnlineMeetings());
    EXPECT_EQ(changes, 1);
    // Compared with a fixed 1, so a signed-out build has to leave the generation at 0.
    EXPECT_EQ(source->cacheGeneration(), 1);
}

TEST_F(MicrosoftSourceState, AccountSwitchLeavesNothingOfTheOldAccountToFallBackOn) {
    // The delta is left out, so the window's events come from the scripted view replies.
    build(/*signedIn=*/true, /*withDelta=*/false);
    replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work"), true),
                    calendarJson(QStringLiteral("c2"), QStringLiteral("Team"))});
    replyView(QStringLiteral("c2"),
              valuePage({titledEvent("t1", "Ana's review", "2024-05-07T09:00:00.0000000",
                                     "2024-05-07T10:00:00.0000000")}));
    const auto first = fetch(utc(2024, 5, 6), utc(2024, 5, 13), {QStringLiteral("c2")});
    ASSERT_TRUE(first.value);
    ASSERT_EQ(first.value->events.size(), 1u);

    signIn(*auth, bruno);
    // Both accounts have a calendar with the id c2, so anything cached under that id alone would
    // match again. Clearing the replies keeps the first account's page from being served a second
    // time.
    graph.server.clearReplies();
    replyCalendars({calendarJson(QStringLiteral("c2"), QStringLiteral("Team"))});
    // A failing read is the case in which older events could be used instead.
    graph.server.reply("GET", viewPath(QStringLiteral("c2")),
                       ScriptedReply::graphError(500, "x", "down"));
    const auto second = fetch(utc(2024, 5, 6), utc(2024, 5, 13), {QStringLiteral("c2")});
    ASSERT_TRUE(second.value);
    EXPECT_TRUE(second.value->events.empty()) << "Ana's events never show under Bruno";
    // One unreadable calendar does not fail the whole fetch; it is named in missing.
    EXPECT_EQ(second.value->missing, QSet<QString>{QStringLiteral("c2")});
}

TEST_F(MicrosoftSourceState, InvalidateRaisesTheGenerationAndBroadcastsEachTime) {
    build();
    // Two calls in a row are not merged: each raises the generation and broadcasts.
    source->invalidate();
    source->invalidate();
    EXPECT_EQ(source->cacheGeneration(), 2);
    EXPECT_EQ(changes, 2);
}

TEST_F(MicrosoftSourceState, CancelledObservationIsNoLongerCalled) {
    build();
    observation->cancel();
    source->invalidate();
    EXPECT_EQ(changes, 0);
}

TEST_F(MicrosoftSourceState, PrimaryDeltaChangeReachesObserversUnlessTheSourceIsGone) {
    build();
    ASSERT_TRUE(delta->onChange);
    delta->onChange();
    EXPECT_EQ(changes, 1);

    // Copied before the reset, so the call below does not depend on what happens to
    // delta->onChange when the source goes away.
    const auto onChange = delta->onChange;
    source.reset();
    if (onChange)
        onChange(); // must do nothing, and must not crash
    EXPECT_EQ(changes, 1);
}

TEST_F(MicrosoftSourceState, DisabledCalendarsAreTheMicrosoftOnesReadAtEveryCall) {
    build();
    disabled = {core::CalendarID::eventKit(QStringLiteral("local")),
                core::CalendarID::microsoft(QStringLiteral("m1"))};
    EXPECT_EQ(source->disabledCalendarIds(), QSet<QString>{QStringLiteral("m1")});
    // Added after the first call, so a set remembered from that call would lack m2.
    disabled.push_back(core::CalendarID::microsoft(QStringLiteral("m2")));
    EXPECT_EQ(source->disabledCalendarIds(),
              (QSet<QString>{QStringLiteral("m1"), QStringLiteral("m2")}));
}

} // namespace
} // namespace orvo::test
