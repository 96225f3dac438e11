/*
 * Checks that the adapter passes on what the Microsoft source knows, against a scripted server.
 * The fixture supplies source, server and account; make() builds them signed in or out and puts
 * the adapter on top. Replies are scripted before the call that fetches them, and the adapter's
 * cached answers are read after it.
 */
#include "Tivani/CalendarService/MicrosoftSourceAdapter.h"

#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

namespace orvo::test {
namespace {

class MicrosoftSourceAdapterTest : public MicrosoftSourceFixture {
protected:
    // Call this first in a test: adapter is null until then.
    void make(bool signedIn) {
        build(signedIn);
        adapter = std::make_unique<app::MicrosoftSourceAdapter>(source);
    }
    std::unique_ptr<app::MicrosoftSourceAdapter> adapter;
};

TEST_F(MicrosoftSourceAdapterTest, SignedOutItAnswersNothingAndAsksNothing) {
    make(/*signedIn=*/false);
    EXPECT_FALSE(adapter->account());
    EXPECT_TRUE(adapter->cachedCalendars().empty());
    EXPECT_FALSE(adapter->defaultCalendarId());
    EXPECT_FALSE(adapter->isCalendarListUnavailable());
    // Signed out is no error: the call succeeds with an empty list.
    const auto calendars = waitForOutcome(adapter->calendars());
    ASSERT_TRUE(calendars.value);
    EXPECT_TRUE(calendars.value->empty());
    const auto people = waitForOutcome(adapter->searchPeople(QStringLiteral("ana")));
    ASSERT_TRUE(people.value);
    EXPECT_TRUE(people.value->empty());
    adapter->refreshOnClockTick();
    EXPECT_FALSE(source->isRefreshing());
    EXPECT_TRUE(graph.server.requests().empty());
}

TEST_F(MicrosoftSourceAdapterTest, SignedInItServesTheSourcesListAndState) {
    make(/*signedIn=*/true);
    replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work")),
                    calendarJson(QStringLiteral("c2"), QStringLiteral("Team"), true)});
    EXPECT_EQ(adapter->account(), ana);

    const auto calendars = waitForOutcome(adapter->calendars());
    ASSERT_TRUE(calendars.value);
    ASSERT_EQ(calendars.value->size(), 2u);
    EXPECT_EQ(calendars.value->at(1).id, QStringLiteral("ms:c2"));
    EXPECT_EQ(adapter->cachedCalendars().size(), 2u);
    // The default id is the bare c2, while the listed calendar has ms:c2. cachedGraphCalendar()
    // takes the bare form too.
    EXPECT_EQ(adapter->defaultCalendarId(), QStringLiteral("c2"));
    ASSERT_TRUE(adapter->cachedGraphCalendar(QStringLiteral("c1")));
    EXPECT_EQ(adapter->cachedGraphCalendar(QStringLiteral("c1"))->name, QStringLiteral("Work"));

    adapter->refreshOnClockTick();
    EXPECT_TRUE(source->isRefreshing());
    // The refresh goes on after the call returns, so its end is awaited.
    EXPECT_TRUE(processEventsUntil([&] { return !source->isRefreshing(); }));
}

TEST_F(MicrosoftSourceAdapterTest, AListFailureWithNothingKnownIsTold) {
    make(/*signedIn=*/true);
    graph.server.reply("GET", calendarsPath, ScriptedReply::graphError(500, "x", "down"));
    // No list was fetched before, so there is nothing to fall back on and the error reaches the
    // caller.
    EXPECT_TRUE(waitForOutcome(adapter->calendars()).error);
    EXPECT_TRUE(adapter->isCalendarListUnavailable());
}

} // namespace
} // namespace orvo::test
