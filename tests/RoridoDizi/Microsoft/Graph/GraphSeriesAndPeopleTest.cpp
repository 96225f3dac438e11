/*
 * Drives the calendar service against a scripted server and checks both the outcome and the
 * requests it sent. Each test first registers replies by method and path, then waits for one
 * service call and finally looks at the recorded requests. The tests cover deleting one event or
 * the rest of a series, reading the recurrence of an occurrence through its master, and searching
 * for people. The number of requests and their $select values are part of what is pinned, so an
 * extra round trip fails several of these tests.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::EventDeletionScope;
using orvo::core::EventRecurrence;
using orvo::core::GraphClientError;
using orvo::core::MeetingAttendee;
using orvo::test::GraphServiceFixture;
using orvo::test::ScriptedReply;
using orvo::test::utc;
using orvo::test::waitForOutcome;
using orvo::test::zone;

namespace {

QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The last path segment is the id passed to the service, so "occ" and "master" in the calls below
// have to match these paths.
const QString kOccurrence = QStringLiteral("me/events/occ");
const QString kMaster = QStringLiteral("me/events/master");

// The seriesMasterId here leads the service on to kMaster, so tests that use this reply script a
// second GET there.
QJsonObject occurrenceOfMaster() {
    return parsed(R"({"seriesMasterId": "master", "type": "occurrence"})");
}

// A daily series from 2024-05-01, limited by a count.
QJsonObject dailyMaster() {
    // The ten days run from 1 May to 10 May. The dates passed to deleteEvent are measured against
    // this start day.
    return parsed(R"({"recurrence": {
        "pattern": {"type": "daily", "interval": 1},
        "range": {"type": "numbered", "startDate": "2024-05-01", "numberOfOccurrences": 10,
                  "recurrenceTimeZone": "UTC"}}})");
}

} // namespace

// Deleting a single occurrence needs no look at its series, so the DELETE is the one request sent.
TEST(GraphEventDeletion, ThisEventDeletesItAlone) {
    GraphServiceFixture fixture;
    fixture.server.reply("DELETE", kOccurrence, ScriptedReply::empty(204));
    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 2, 9), EventDeletionScope::thisEvent));
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 1u);
    EXPECT_EQ(fixture.server.requests().front().method, "DELETE");
}

// The reply carries no seriesMasterId, so there is no other event to shorten and the event asked
// for is deleted itself. The GET comes first because the id alone doesn't tell whether the event
// belongs to a series.
TEST(GraphEventDeletion, FutureEventsOfAnEventOutsideASeriesDeletesThatEvent) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kMaster,
                         ScriptedReply::json(parsed(R"({"type": "seriesMaster"})")));
    fixture.server.reply("DELETE", kMaster, ScriptedReply::empty(204));
    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("master"), utc(2024, 5, 2, 9), EventDeletionScope::futureEvents));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.server.requests().front().query(QStringLiteral("$select")),
              QStringLiteral("seriesMasterId,type"));
    EXPECT_EQ(fixture.server.requestsTo("DELETE", kMaster).size(), 1u);
}

// The series has to end the day before the deleted occurrence: cutting at 2 May gives an end date
// of 1 May. That equals the start date, so one occurrence is left and the master is changed, not
// deleted. This is the smallest series that survives a cut.
TEST(GraphEventDeletion, FromTheSecondOccurrenceTheSeriesEndsOnItsFirstDay) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceOfMaster()));
    fixture.server.reply("GET", kMaster, ScriptedReply::json(dailyMaster()));
    fixture.server.reply("PATCH", kMaster, ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 2, 9), EventDeletionScope::futureEvents));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.server.requestsTo("GET", kMaster).front().query(QStringLiteral("$select")),
              QStringLiteral("recurrence,start"));
    const auto patches = fixture.server.requestsTo("PATCH", kMaster);
    ASSERT_EQ(patches.size(), 1u);
    // The whole body is compared, so numberOfOccurrences must be gone once the range has type
    // endDate, while the pattern, the start date and the zone go back unchanged.
    EXPECT_EQ(patches.front().json(), parsed(R"({"recurrence": {
        "pattern": {"type": "daily", "interval": 1},
        "range": {"type": "endDate", "startDate": "2024-05-01", "endDate": "2024-05-01",
                  "recurrenceTimeZone": "UTC"}}})"));
}

// Cutting at 1 May would end the series on 30 April, before it starts. Nothing would remain, so
// the master is deleted and no PATCH is sent.
TEST(GraphEventDeletion, FromTheFirstOccurrenceTheWholeSeriesGoes) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceOfMaster()));
    fixture.server.reply("GET", kMaster, ScriptedReply::json(dailyMaster()));
    fixture.server.reply("DELETE", kMaster, ScriptedReply::empty(204));

    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 1, 9), EventDeletionScope::futureEvents));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.server.requestsTo("DELETE", kMaster).size(), 1u);
    EXPECT_TRUE(fixture.server.requestsTo("PATCH", kMaster).empty());
}

TEST(GraphEventDeletion, TheCutDayIsTheUsersOwnDay) {
    // 02:00 UTC on 2 May is still 1 May in São Paulo, so the series ends on 30 April there.
    GraphServiceFixture fixture("America/Sao_Paulo");
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceOfMaster()));
    // This rule has no end and names no zone of its own, so the cut day comes from the zone given
    // to the fixture. The start a month earlier leaves plenty of days before the cut, which rules
    // out deleting the whole series.
    fixture.server.reply("GET", kMaster,
                         ScriptedReply::json(parsed(R"({"recurrence": {"pattern": {"type": "daily"},
            "range": {"type": "noEnd", "startDate": "2024-04-01"}}})")));
    fixture.server.reply("PATCH", kMaster, ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 2, 2), EventDeletionScope::futureEvents));

    ASSERT_FALSE(outcome.error);
    const QJsonObject range = fixture.server.requestsTo("PATCH", kMaster)
                                  .front()
                                  .json()
                                  .value(QStringLiteral("recurrence"))
                                  .toObject()
                                  .value(QStringLiteral("range"))
                                  .toObject();
    // Taking the day from UTC would give 2024-05-01 and leave one occurrence too many.
    EXPECT_EQ(range.value(QStringLiteral("endDate")).toString(), QStringLiteral("2024-04-30"));
}

// Without a readable rule no end date can be worked out. The service then removes just the
// occurrence it was asked about and reports success, and the master stays, since deleting it would
// take the earlier occurrences too.
TEST(GraphEventDeletion, AnUnreadableMasterRuleDeletesOnlyTheOccurrence) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceOfMaster()));
    fixture.server.reply("GET", kMaster, ScriptedReply::json(parsed(R"({"recurrence": null})")));
    fixture.server.reply("DELETE", kOccurrence, ScriptedReply::empty(204));

    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 3, 9), EventDeletionScope::futureEvents));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.server.requestsTo("DELETE", kOccurrence).size(), 1u);
    EXPECT_TRUE(fixture.server.requestsTo("DELETE", kMaster).empty());
}

// The failed first read ends the call: no deletion is tried, and the caller gets a
// GraphClientError.
TEST(GraphEventDeletion, AMissingEventFailsAFutureEventsDeletion) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::empty(404));
    const auto outcome = waitForOutcome(fixture.service->deleteEvent(
        QStringLiteral("occ"), utc(2024, 5, 3, 9), EventDeletionScope::futureEvents));
    EXPECT_EQ(fixture.server.requests().size(), 1u);
    ASSERT_TRUE(orvo::test::holds<GraphClientError>(outcome.error));
}

// The end day has to be read in the rule's zone, because 30 June is a different moment in Los
// Angeles than in Tokyo. The first case passes UTC as fallback, so a Windows name that went
// unrecognised would give the wrong moment. In the second the zone is unknown and the caller's
// fallback applies.
TEST(GraphSeriesRecurrence, AnOccurrenceReadsItsMastersRuleInTheMastersZone) {
    struct Case {
        const char* why;
        const char* ruleZone;
        const char* fallbackZone;
        const char* zoneOfTheEndDay;
    };
    const Case cases[] = {
        {"a Windows zone name", "Pacific Standard Time", "UTC", "America/Los_Angeles"},
        {"an unknown zone falls back", "Nowhere/Land", "Asia/Tokyo", "Asia/Tokyo"},
    };
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceOfMaster()));
        QJsonObject range{{QStringLiteral("type"), QStringLiteral("endDate")},
                          {QStringLiteral("startDate"), QStringLiteral("2024-05-01")},
                          {QStringLiteral("endDate"), QStringLiteral("2024-06-30")},
                          {QStringLiteral("recurrenceTimeZone"), QString::fromLatin1(c.ruleZone)}};
        // The rule is found on the master alone, as the occurrence's reply has none. An answer
        // with interval 2 therefore proves that the second read was used.
        fixture.server.reply(
            "GET", kMaster,
            ScriptedReply::json(QJsonObject{
                {QStringLiteral("recurrence"),
                 QJsonObject{{QStringLiteral("pattern"),
                              QJsonObject{{QStringLiteral("type"), QStringLiteral("daily")},
                                          {QStringLiteral("interval"), 2}}},
                             {QStringLiteral("range"), range}}}}));

        const auto outcome = waitForOutcome(
            fixture.service->recurrence(QStringLiteral("occ"), zone(c.fallbackZone)));

        ASSERT_FALSE(outcome.error) << c.why;
        // The value is optional twice over: the outer level says the call gave a result, the inner
        // one that the event has a rule.
        ASSERT_TRUE(*outcome.value) << c.why;
        const EventRecurrence& rule = **outcome.value;
        EXPECT_EQ(rule.frequency, EventRecurrence::Frequency::daily) << c.why;
        EXPECT_EQ(rule.interval, 2) << c.why;
        EXPECT_EQ(rule.end.untilDate(),
                  orvo::test::wallTime(orvo::test::gregorian(c.zoneOfTheEndDay), 2024, 6, 30))
            << c.why;
        EXPECT_EQ(
            fixture.server.requestsTo("GET", kMaster).front().query(QStringLiteral("$select")),
            QStringLiteral("recurrence"));
    }
}

// The first read already asks for the recurrence next to the type and the master's id, so an event
// outside a series is settled without a second request. Having no rule is a normal result and not
// an error.
TEST(GraphSeriesRecurrence, ASingleEventWithoutRuleHasNoneAfterOneRead) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence,
                         ScriptedReply::json(parsed(R"({"type": "singleInstance"})")));
    const auto outcome =
        waitForOutcome(fixture.service->recurrence(QStringLiteral("occ"), zone("UTC")));
    ASSERT_FALSE(outcome.error);
    EXPECT_FALSE(*outcome.value);
    EXPECT_EQ(fixture.server.requests().size(), 1u);
    EXPECT_EQ(fixture.server.requests().front().query(QStringLiteral("$select")),
              QStringLiteral("type,seriesMasterId,recurrence"));
}

// The length is measured after trimming: " b\n" has three characters but leaves one, which is too
// short. The answer is an empty list without an error, so a caller can search on each keystroke
// without treating short input specially.
TEST(GraphPeopleSearch, ShortTextsSendNothing) {
    GraphServiceFixture fixture;
    for (const char* text : {"a", "   ", " b\n", ""}) {
        const auto outcome =
            waitForOutcome(fixture.service->searchPeople(QString::fromLatin1(text)));
        ASSERT_FALSE(outcome.error);
        EXPECT_TRUE(outcome.value->empty());
    }
    EXPECT_TRUE(fixture.server.requests().empty());
}

// The text is trimmed, its backslashes and quotes are escaped, and then it is put in quotes. In
// the last case the typed backslash becomes two and the typed quote gets one in front, which makes
// three backslashes before the quote. Without this the typed quote would close the phrase early
// and OR would be read as an operator. Escaping quotes before backslashes would double the added
// backslashes.
TEST(GraphPeopleSearch, TheTrimmedTextIsSearchedAsAQuotedPhrase) {
    struct Case {
        const char* typed;
        const char* searched;
    };
    const Case cases[] = {
        {" ab ", R"("ab")"},
        {R"(a"b)", R"("a\"b")"},
        {R"(x\" OR y)", R"("x\\\" OR y")"},
    };
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        fixture.server.reply(
            "GET", QStringLiteral("me/people"),
            ScriptedReply::json(QJsonObject{{QStringLiteral("value"), QJsonArray()}}));
        ASSERT_FALSE(
            waitForOutcome(fixture.service->searchPeople(QString::fromLatin1(c.typed))).error);
        const auto& request = fixture.server.requests().front();
        EXPECT_EQ(request.query(QStringLiteral("$search")), QString::fromLatin1(c.searched))
            << c.typed;
        EXPECT_EQ(request.query(QStringLiteral("$top")), QStringLiteral("8"));
        EXPECT_EQ(request.query(QStringLiteral("$select")),
                  QStringLiteral("displayName,scoredEmailAddresses"));
        // The query check above compares decoded text, so this one makes sure that the quotes were
        // percent-encoded on the wire.
        EXPECT_FALSE(request.rawQuery().contains('"')) << c.typed;
    }
}

// Just the first address of each person is looked at. Room is dropped because "room" is no
// address, even though its second one would do, and Nobody has none to offer. A missing name is no
// obstacle, repeated people are kept, and the letter case of an address is left alone.
TEST(GraphPeopleSearch, EachPersonGivesTheirFirstAddressWhenItIsOne) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", QStringLiteral("me/people"), ScriptedReply::json(parsed(R"({
        "value": [
            {"displayName": "Ana", "scoredEmailAddresses": [{"address": "Ana@Example.com"}]},
            {"displayName": "Room", "scoredEmailAddresses": [{"address": "room"},
                                                             {"address": "room@example.com"}]},
            {"scoredEmailAddresses": [{"address": "bo@example.com"}]},
            {"displayName": "Nobody", "scoredEmailAddresses": []},
            {"displayName": "Ana", "scoredEmailAddresses": [{"address": "Ana@Example.com"}]}
        ],
        "@odata.nextLink": "https://elsewhere.example/people2"})")));

    const auto outcome = waitForOutcome(fixture.service->searchPeople(QStringLiteral("an")));

    ASSERT_FALSE(outcome.error);
    const std::vector<MeetingAttendee> expected = {
        {QStringLiteral("Ana"), QStringLiteral("Ana@Example.com")},
        {std::nullopt, QStringLiteral("bo@example.com")},
        {QStringLiteral("Ana"), QStringLiteral("Ana@Example.com")},
    };
    EXPECT_EQ(*outcome.value, expected);
    // The reply names a next page, but the search stops after the first one and does not follow
    // the link.
    EXPECT_EQ(fixture.server.requests().size(), 1u);
}
