/*
 * Checks the operations that go through the calendar source to the server: creating, editing,
 * deleting and answering events, creating online meetings, searching people and telling whether a
 * calendar supports Teams. SetUp() signs in, loads the calendar list and caches one week of a
 * single calendar. A test then acts and fetches the same week again: an unchanged viewReads()
 * means the cache answered, one more read means it was dropped. The changes counter and the cache
 * generation show the same from the observers' side.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"

namespace orvo::test {
namespace {

const QString team = QStringLiteral("c2");
// Fetches have to repeat this exact calendar and window to show whether the copy cached in SetUp()
// is still in use. The scripted event e1 lies inside it, on 3 September from 9 to 10, and
// occurrence is its start.
const platform::Date septFrom = utc(2024, 9, 2);
const platform::Date septTo = utc(2024, 9, 9);
const platform::Date occurrence = utc(2024, 9, 3, 9);

core::MeetingDraft draft() {
    core::MeetingDraft meeting;
    meeting.title = QStringLiteral("Planning");
    meeting.calendarId = team;
    meeting.start = utc(2024, 9, 3, 9);
    meeting.end = utc(2024, 9, 3, 10);
    return meeting;
}

// Sets the title and nothing else, which is enough for an edit to have something to send.
core::EventUpdate retitled() {
    core::EventUpdate update;
    update.title = QStringLiteral("Renamed");
    return update;
}

class MicrosoftSourceWrites : public MicrosoftSourceFixture {
protected:
    void SetUp() override {
        build();
        // The four calendars differ in their provider list, which the Teams test relies on: c2
        // allows Teams, c3 names another provider, and c1 and c4 are given no list here.
        QJsonObject teams = calendarJson(team, QStringLiteral("Team"));
        teams.insert(QStringLiteral("allowedOnlineMeetingProviders"),
                     QJsonArray{QStringLiteral("teamsForBusiness")});
        QJsonObject plain = calendarJson(QStringLiteral("c3"), QStringLiteral("Plain"));
        plain.insert(QStringLiteral("allowedOnlineMeetingProviders"),
                     QJsonArray{QStringLiteral("skypeForConsumer")});
        replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work"), true), teams,
                        plain, calendarJson(QStringLiteral("c4"), QStringLiteral("Bare"))});
        // Has to be scripted before the fetch below, which is what asks for it.
        replyView(team, valuePage({titledEvent("e1", "Standup", "2024-09-03T09:00:00.0000000",
                                               "2024-09-03T10:00:00.0000000")}));
        // Loads the list and caches the window, so that a dropped cache shows as a new read.
        ASSERT_TRUE(fetch(septFrom, septTo, {team}).value);
        // Loading may have raised the count; from here on it belongs to the test.
        changes = 0;
    }

    // Stands at 1 after SetUp(), so a test that expects 1 at its end says that no further read
    // took place.
    std::size_t viewReads() const { return requestCount(viewPath(team)); }
};

TEST_F(MicrosoftSourceWrites, EachSuccessfulWriteDropsTheCachesAndBroadcastsOnce) {
    graph.server.reply("POST", QStringLiteral("me/calendars/c2/events"),
                       ScriptedReply::json(eventJson(QStringLiteral("new")), 201));
    graph.server.reply("PATCH", QStringLiteral("me/events/e1"), ScriptedReply::empty(200));
    graph.server.reply("DELETE", QStringLiteral("me/events/e1"), ScriptedReply::empty(204));
    graph.server.reply("POST", QStringLiteral("me/events/e1/accept"), ScriptedReply::empty(202));
    // Each write is wrapped as a Task<void>, which drops createEvent's result and lets one loop
    // run all four. The lambdas are coroutines, and their captures live in the closure rather than
    // in the coroutine frame, so cases has to outlive every task started from it.
    struct Case {
        const char* what;
        std::function<QCoro::Task<void>()> write;
    } cases[] = {
        {"create", [&]() -> QCoro::Task<void> { co_await source->createEvent(draft(), team); }},
        {"edit",
         [&]() -> QCoro::Task<void> {
             co_await source->updateEvent(QStringLiteral("e1"), occurrence, retitled(),
                                          core::EventDeletionScope::thisEvent);
         }},
        {"delete",
         [&]() -> QCoro::Task<void> {
             co_await source->deleteEvent(QStringLiteral("e1"), occurrence,
                                          core::EventDeletionScope::thisEvent);
         }},
        {"answer",
         [&]() -> QCoro::Task<void> {
             co_await source->respond(QStringLiteral("e1"), occurrence,
                                      core::EventStatus::accepted);
         }},
    };
    for (const Case& c : cases) {
        changes = 0;
        // Both baselines are taken anew for each case, because the case before it has already
        // raised them. The view reads go from 1 to 2 for the create and reach 5 after the answer.
        const std::size_t readsBefore = viewReads();
        const auto generation = source->cacheGeneration();
        ASSERT_FALSE(waitForOutcome(c.write()).error) << c.what;
        EXPECT_EQ(changes, 1) << c.what;
        EXPECT_EQ(source->cacheGeneration(), generation + 1) << c.what;
        // Besides proving that the cache was dropped, this fetch fills it again, so the next write
        // has something to drop.
        ASSERT_TRUE(fetch(septFrom, septTo, {team}).value) << c.what;
        EXPECT_EQ(viewReads(), readsBefore + 1) << c.what << ": the window is read again";
    }
}

TEST_F(MicrosoftSourceWrites, AFailedWriteKeepsTheCaches) {
    graph.server.reply("PATCH", QStringLiteral("me/events/e1"),
                       ScriptedReply::graphError(403, "x", "no"));
    EXPECT_TRUE(waitForOutcome(source->updateEvent(QStringLiteral("e1"), occurrence, retitled(),
                                                   core::EventDeletionScope::thisEvent))
                    .error);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(fetch(septFrom, septTo, {team}).value);
    // The one read is the one from SetUp(); the fetch above was answered from the cache.
    EXPECT_EQ(viewReads(), 1u);
}

TEST_F(MicrosoftSourceWrites, EitherScopeOfAnEditSendsTheSameRequest) {
    graph.server.reply("PATCH", QStringLiteral("me/events/e1"), ScriptedReply::empty(200));
    for (const auto scope :
         {core::EventDeletionScope::thisEvent, core::EventDeletionScope::futureEvents})
        ASSERT_FALSE(
            waitForOutcome(source->updateEvent(QStringLiteral("e1"), occurrence, retitled(), scope))
                .error);
    // The scope leaves no trace in what is sent: futureEvents goes to the same event path with the
    // same body as thisEvent. The size is asserted first because the comparison indexes both
    // entries.
    const auto patches = graph.server.requestsTo("PATCH", QStringLiteral("me/events/e1"));
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].body, patches[1].body);
}

TEST_F(MicrosoftSourceWrites, AnAnswerThatGraphCannotSendFailsWithoutInvalidating) {
    // Neither status is an answer that can be sent, so respond() reports a CalendarSourceError. As
    // nothing changed on the server, there is no broadcast and the cached week stays valid.
    for (const auto status : {core::EventStatus::pending, core::EventStatus::unknown}) {
        const auto outcome =
            waitForOutcome(source->respond(QStringLiteral("e1"), occurrence, status));
        EXPECT_TRUE(holds<core::CalendarSourceError>(outcome.error));
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(graph.server.requestsTo("POST", QStringLiteral("me/events/e1/accept")).size(), 0u);
    ASSERT_TRUE(fetch(septFrom, septTo, {team}).value);
    EXPECT_EQ(viewReads(), 1u) << "the caches were kept";
}

TEST_F(MicrosoftSourceWrites, CreatedEventAnswersItsJoinLinkAndIds) {
    // This reply carries two different links, and the test expects the joinUrl inside
    // onlineMeeting to win over onlineMeetingUrl.
    QJsonObject both = eventJson(QStringLiteral("new"));
    both.insert(QStringLiteral("iCalUId"), QStringLiteral("ical-1"));
    both.insert(
        QStringLiteral("onlineMeeting"),
        QJsonObject{{QStringLiteral("joinUrl"), QStringLiteral("https://teams.example/join")}});
    both.insert(QStringLiteral("onlineMeetingUrl"), QStringLiteral("https://old.example/join"));
    // Without either link the result holds std::nullopt, while both ids are still filled in.
    QJsonObject neither = eventJson(QStringLiteral("plain"));
    neither.insert(QStringLiteral("iCalUId"), QStringLiteral("ical-2"));
    // Replies for the same path are served in the order they are added, so the first create gets
    // both and the second gets neither.
    graph.server.reply("POST", QStringLiteral("me/calendars/c2/events"),
                       ScriptedReply::json(both, 201));
    graph.server.reply("POST", QStringLiteral("me/calendars/c2/events"),
                       ScriptedReply::json(neither, 201));

    const auto first = waitForOutcome(source->createEvent(draft(), team));
    ASSERT_TRUE(first.value);
    EXPECT_EQ(*first.value, (core::MeetingResult{QUrl(QStringLiteral("https://teams.example/join")),
                                                 QStringLiteral("new"), QStringLiteral("ical-1")}));
    const auto second = waitForOutcome(source->createEvent(draft(), team));
    ASSERT_TRUE(second.value);
    EXPECT_EQ(*second.value, (core::MeetingResult{std::nullopt, QStringLiteral("plain"),
                                                  QStringLiteral("ical-2")}));
}

TEST_F(MicrosoftSourceWrites, OperationsThatNeedTheAccountFailWhenSignedOut) {
    auth->signOut();
    // Forgets the requests that SetUp() made; otherwise the final check for an empty request list
    // could not hold.
    graph.server.clear();
    EXPECT_TRUE(
        holds<core::MicrosoftAuthError>(waitForOutcome(source->createEvent(draft(), team)).error));
    EXPECT_TRUE(holds<core::MicrosoftAuthError>(
        waitForOutcome(source->updateEvent(QStringLiteral("e1"), occurrence, retitled(),
                                           core::EventDeletionScope::thisEvent))
            .error));
    EXPECT_TRUE(holds<core::MicrosoftAuthError>(
        waitForOutcome(source->createOnlineMeeting(QStringLiteral("Sync"), occurrence,
                                                   occurrence.addingSeconds(1800)))
            .error));
    EXPECT_TRUE(holds<core::MicrosoftAuthError>(
        waitForOutcome(source->recurrence(QStringLiteral("e1"))).error));
    // The search differs from the operations above: signed out, it answers an empty list instead
    // of an error.
    const auto people = waitForOutcome(source->searchPeople(QStringLiteral("ana")));
    ASSERT_TRUE(people.value);
    EXPECT_TRUE(people.value->empty());
    EXPECT_TRUE(graph.server.requests().empty());
}

TEST_F(MicrosoftSourceWrites, OnlineMeetingIsPostedAndInvalidatesNothing) {
    graph.server.reply("POST", QStringLiteral("me/onlineMeetings"),
                       ScriptedReply::json(QJsonObject{{QStringLiteral("joinWebUrl"),
                                                        QStringLiteral("https://teams.example/m")}},
                                           201));
    // The meeting runs for 1800 seconds, so from 9:00 to 9:30.
    const auto link = waitForOutcome(source->createOnlineMeeting(QStringLiteral("Sync"), occurrence,
                                                                 occurrence.addingSeconds(1800)));
    ASSERT_TRUE(link.value);
    EXPECT_EQ(*link.value, QUrl(QStringLiteral("https://teams.example/m")));
    const auto posts = graph.server.requestsTo("POST", QStringLiteral("me/onlineMeetings"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json().value(QStringLiteral("subject")).toString(), QStringLiteral("Sync"));
    // An online meeting made this way is not an event in a calendar, so the cached events stay
    // valid and observers hear nothing.
    EXPECT_EQ(changes, 0);
}

TEST_F(MicrosoftSourceWrites, PeopleSearchAnswersEmptyWhenGraphFails) {
    graph.server.reply("GET", QStringLiteral("me/people"),
                       ScriptedReply::graphError(500, "x", "down"));
    // A server error is turned into an empty list, so a caller cannot tell it from a search
    // without matches.
    const auto people = waitForOutcome(source->searchPeople(QStringLiteral("ana")));
    ASSERT_TRUE(people.value);
    EXPECT_TRUE(people.value->empty());
}

TEST_F(MicrosoftSourceWrites, TeamsSupportFollowsTheCachedCalendar) {
    // A calendar missing from the cached list counts as supporting Teams, whereas one that is in
    // the list without providers, c4, does not. A local calendar has no provider list to consult
    // and gets true as long as an account is signed in.
    struct Case {
        const char* what;
        core::CalendarID calendar;
        bool expected;
    } cases[] = {
        {"a local calendar", core::CalendarID::eventKit(QStringLiteral("home")), true},
        {"allows Teams", core::CalendarID::microsoft(team), true},
        {"other providers only", core::CalendarID::microsoft(QStringLiteral("c3")), false},
        {"no provider list", core::CalendarID::microsoft(QStringLiteral("c4")), false},
        {"not in the list", core::CalendarID::microsoft(QStringLiteral("zz")), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source->supportsTeams(c.calendar), c.expected) << c.what;
    // Without an account even the local calendar, which got true above, no longer supports Teams.
    auth->signOut();
    EXPECT_FALSE(source->supportsTeams(core::CalendarID::eventKit(QStringLiteral("home"))));
}

} // namespace
} // namespace orvo::test
