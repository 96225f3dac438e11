/*
 * Checks the search for meeting times from both ends: the pure steps that build a search and read
 * its answer, and the whole call through a fake Graph server. The pure steps are the search
 * window, the ISO duration, the request body and the reading of Graph's JSON into either a sorted
 * list of suggestions or a reason for having none. Reading has two stages, first `fromJson`, which
 * throws on a wrong shape, then `result`, which drops slots it cannot use. The last tests run
 * `findTimes` over a GraphTestFixture and look at what was posted and which errors come out.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"

#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orvo::core::AttendeeAvailability;
using orvo::core::GraphClientError;
using orvo::core::GraphMeetingTimesService;
using orvo::core::GraphMeetingTimeSuggestionsResult;
using orvo::core::MeetingAttendee;
using orvo::core::MeetingTimeEmptyReason;
using orvo::core::MeetingTimeResult;
using orvo::core::MeetingTimeSearch;
using orvo::core::MeetingTimeSuggestion;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::GraphTestFixture;
using orvo::test::gregorian;
using orvo::test::holds;
using orvo::test::ScriptedReply;
using orvo::test::utc;
using orvo::test::waitForOutcome;
using orvo::test::wallTime;

namespace {

// Text that is not valid JSON gives an empty object without an error, so a typo in a literal shows
// up as missing fields.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Throws JsonError if the JSON does not have the expected shape; one test below relies on that.
GraphMeetingTimeSuggestionsResult answer(const char* json) {
    return GraphMeetingTimeSuggestionsResult::fromJson(parsed(json));
}

// A suggestion from 9:00 + `startHour` on 2024-05-06 (UTC) lasting an hour.
QJsonObject suggestionJson(int startHour, double confidence) {
    // `hour` is the hour of the day, padded to two digits: at(9) gives
    // 2024-05-06T09:00:00.0000000. The end is one hour on with no carry into the next day, so
    // start hours up to 22 fit.
    const auto at = [](int hour) {
        return QJsonObject{
            {QStringLiteral("dateTime"),
             QStringLiteral("2024-05-06T%1:00:00.0000000").arg(hour, 2, 10, QChar(u'0'))},
            {QStringLiteral("timeZone"), QStringLiteral("UTC")}};
    };
    return {{QStringLiteral("confidence"), confidence},
            {QStringLiteral("meetingTimeSlot"),
             QJsonObject{{QStringLiteral("start"), at(startHour)},
                         {QStringLiteral("end"), at(startHour + 1)}}}};
}

// Keeps the order of the arguments, which the sorting test depends on.
GraphMeetingTimeSuggestionsResult answerWith(std::initializer_list<QJsonObject> suggestions) {
    QJsonArray list;
    for (const QJsonObject& suggestion : suggestions)
        list.append(suggestion);
    return GraphMeetingTimeSuggestionsResult::fromJson(
        QJsonObject{{QStringLiteral("meetingTimeSuggestions"), list}});
}

// Returns a reference into `result`, which therefore has to outlive it. A result that holds a
// reason instead of a list yields the static empty list, so a test fails on the size check rather
// than on a null pointer.
const MeetingTimeResult::Suggestions& suggestionsOf(const MeetingTimeResult& result) {
    static const MeetingTimeResult::Suggestions none;
    return result.suggestionList() ? *result.suggestionList() : none;
}

} // namespace

// --- Search window

TEST(GraphMeetingTimesService, SearchWindowTable) {
    // 2024-05-01 is a Wednesday.
    const Calendar us = gregorian("UTC");
    // Two business days from Thursday 2 May are Thursday and Sunday 5 May, so the window ends on 6
    // May. With a Saturday and Sunday weekend it would have ended on 4 May.
    const Calendar israel = gregorian("UTC", "he_IL"); // weekend on Friday and Saturday
    // Three hours behind UTC, so a day in this zone runs from 03:00 UTC to 03:00 UTC. The window
    // has to start and end on those local midnights, not on UTC ones.
    const Calendar saoPaulo = gregorian("America/Sao_Paulo");
    // `from` is the day the user picked and `now` the current moment. The start is the later of
    // the picked day's midnight and `now` rounded up to a quarter hour. The end is the midnight
    // after the last business day counted: from Wednesday 1 May, seven are the 1st to 3rd and the
    // 6th to 9th, giving 10 May. The walk stops 60 days on at the latest, on 30 June, which gives
    // 1 July.
    struct Case {
        const char* name;
        Calendar calendar;
        Date from;
        Date now;
        int businessDays;
        Date start;
        Date end;
    } cases[] = {
        {"today: rounded now, seven weekdays to the next week's Thursday", us, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10, 7), 7, utc(2024, 5, 1, 10, 15), utc(2024, 5, 10)},
        {"now on a quarter hour stays", us, utc(2024, 5, 1, 9), utc(2024, 5, 1, 10, 15), 7,
         utc(2024, 5, 1, 10, 15), utc(2024, 5, 10)},
        {"a second past a quarter hour goes to the next", us, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10, 15, 1), 7, utc(2024, 5, 1, 10, 30), utc(2024, 5, 10)},
        {"a Saturday start counts from Monday and stays on Saturday", us, utc(2024, 5, 4, 9),
         utc(2024, 5, 4, 9, 5), 7, utc(2024, 5, 4, 9, 15), utc(2024, 5, 15)},
        {"a later day starts at its midnight", us, utc(2024, 5, 6, 14), utc(2024, 5, 1, 10, 7), 7,
         utc(2024, 5, 6), utc(2024, 5, 15)},
        {"an earlier day does not move the start back", us, utc(2024, 4, 29, 14),
         utc(2024, 5, 1, 10, 7), 7, utc(2024, 5, 1, 10, 15), utc(2024, 5, 10)},
        {"Friday at 17:45 counts as the first business day", us, utc(2024, 5, 3, 17),
         utc(2024, 5, 3, 17, 45), 1, utc(2024, 5, 3, 17, 45), utc(2024, 5, 4)},
        {"zero business days walks 60 days", us, utc(2024, 5, 1, 9), utc(2024, 5, 1, 10, 7), 0,
         utc(2024, 5, 1, 10, 15), utc(2024, 7, 1)},
        {"more business days than 60 days hold stops there too", us, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10, 7), 100, utc(2024, 5, 1, 10, 15), utc(2024, 7, 1)},
        {"the calendar's own weekend", israel, utc(2024, 5, 2, 9), utc(2024, 5, 2, 10, 7), 2,
         utc(2024, 5, 2, 10, 15), utc(2024, 5, 6)},
        {"days in the calendar's zone", saoPaulo, wallTime(saoPaulo, 2024, 5, 6, 14),
         utc(2024, 5, 1, 13, 7), 1, wallTime(saoPaulo, 2024, 5, 6), wallTime(saoPaulo, 2024, 5, 7)},
    };
    for (const Case& c : cases) {
        const auto window =
            GraphMeetingTimesService::searchWindow(c.from, c.now, c.calendar, c.businessDays);
        EXPECT_EQ(window.start, c.start) << c.name;
        EXPECT_EQ(window.end, c.end) << c.name;
    }
}

// --- Duration

TEST(GraphMeetingTimesService, IsoDurationTable) {
    // Seconds are rounded to whole minutes, halves upwards, and then held to at least 15. So 1470
    // seconds, 24.5 minutes, give 25, while 929 seconds, just under 15.5, stay at 15. Rounding
    // comes before the split into hours: 3570 seconds are 59.5 minutes and become PT1H, not PT60M.
    // A full day stays in hours as PT24H, and NaN or infinity falls back to the minimum.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "PT15M"},
        {600, "PT15M"},
        {-3600, "PT15M"},
        {1470, "PT25M"},
        {1800, "PT30M"},
        {3569, "PT59M"},
        {3570, "PT1H"},
        {3600, "PT1H"},
        {5400, "PT1H30M"},
        {7200, "PT2H"},
        {86400, "PT24H"},
        {929, "PT15M"},
        {std::numeric_limits<double>::quiet_NaN(), "PT15M"},
        {std::numeric_limits<double>::infinity(), "PT15M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphMeetingTimesService::isoDuration(c.seconds), QString::fromLatin1(c.text))
            << c.seconds;
}

// --- Request body

TEST(GraphMeetingTimesService, RequestBodyAsksForRequiredAttendeesInTheWindowInUtc) {
    // The repeated attendee stays in the body twice, the address keeps its spelling, and a missing
    // name leaves the key out rather than sending null. The start has 30 seconds to show that the
    // body does not round times; rounding belongs to the search window.
    const MeetingTimeSearch search{
        {MeetingAttendee{QStringLiteral("Ana"), QStringLiteral("Ana@X.com")},
         MeetingAttendee{std::nullopt, QStringLiteral("bo@x.com")},
         MeetingAttendee{std::nullopt, QStringLiteral("bo@x.com")}},
        5400,
        utc(2024, 5, 1, 10, 15, 30),
        utc(2024, 5, 10)};
    // Objects compare by content whatever the order of their keys, but the attendees are an array
    // and have to come in the order of the search.
    EXPECT_EQ(GraphMeetingTimesService::requestBody(search).toJson(), parsed(R"({
        "attendees": [
            {"type": "required", "emailAddress": {"name": "Ana", "address": "Ana@X.com"}},
            {"type": "required", "emailAddress": {"address": "bo@x.com"}},
            {"type": "required", "emailAddress": {"address": "bo@x.com"}}],
        "timeConstraint": {
            "activityDomain": "work",
            "timeSlots": [{"start": {"dateTime": "2024-05-01T10:15:30", "timeZone": "UTC"},
                           "end": {"dateTime": "2024-05-10T00:00:00", "timeZone": "UTC"}}]},
        "meetingDuration": "PT1H30M",
        "maxCandidates": 20,
        "isOrganizerOptional": false,
        "returnSuggestionReasons": true,
        "minimumAttendeePercentage": 50})"));
}

// --- Answers

TEST(GraphMeetingTimesService, SuggestionsComeSortedByStartAndEqualStartsKeepGraphsOrder) {
    // The two 9:00 suggestions differ only in confidence, 20 before 30, which makes their order
    // visible. The sort has to be stable and must not rank by confidence, or the 30 could come
    // first.
    const MeetingTimeResult result = GraphMeetingTimesService::result(
        answerWith({suggestionJson(14, 10), suggestionJson(9, 20), suggestionJson(9, 30)}), {});
    const auto& suggestions = suggestionsOf(result);
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0].start, utc(2024, 5, 6, 9));
    EXPECT_EQ(suggestions[0].confidence, 20);
    EXPECT_EQ(suggestions[1].confidence, 30);
    EXPECT_EQ(suggestions[2].start, utc(2024, 5, 6, 14));
    EXPECT_EQ(suggestions[2].end, utc(2024, 5, 6, 15));
}

TEST(GraphMeetingTimesService, UnusableSlotsAreDroppedAndTheRestKept) {
    // In turn: a slot of zero length, one that ends before it starts, one with an unreadable date,
    // and one in an unknown zone. The first three are dropped one by one without failing the
    // answer, so the last survives.
    const MeetingTimeResult result = GraphMeetingTimesService::result(answer(R"({
        "meetingTimeSuggestions": [
            {"meetingTimeSlot": {"start": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"},
                                 "end": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"}}},
            {"meetingTimeSlot": {"start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"},
                                 "end": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"}}},
            {"meetingTimeSlot": {"start": {"dateTime": "6 May 2024", "timeZone": "UTC"},
                                 "end": {"dateTime": "2024-05-06T11:00:00", "timeZone": "UTC"}}},
            {"meetingTimeSlot": {"start": {"dateTime": "2024-05-06T12:00:00", "timeZone": "Nowhere"},
                                 "end": {"dateTime": "2024-05-06T13:00:00", "timeZone": "Nowhere"}}}
        ]})"),
                                                                      {});
    const auto& suggestions = suggestionsOf(result);
    ASSERT_EQ(suggestions.size(), 1u);
    // An unknown zone reads as UTC.
    EXPECT_EQ(suggestions[0].start, utc(2024, 5, 6, 12));
}

TEST(GraphMeetingTimesService, MissingAndNonFiniteConfidencesReadAsZero) {
    // JSON text has no way to write infinity, so the value is put straight into the object. The
    // hours 9, 10 and 11 keep the sorted result in the order given here.
    QJsonObject infinite = suggestionJson(9, 0);
    infinite.insert(QStringLiteral("confidence"), std::numeric_limits<double>::infinity());
    QJsonObject missing = suggestionJson(10, 0);
    missing.remove(QStringLiteral("confidence"));
    const MeetingTimeResult result = GraphMeetingTimesService::result(
        answerWith({infinite, missing, suggestionJson(11, 87.5)}), {});
    const auto& suggestions = suggestionsOf(result);
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0].confidence, 0);
    EXPECT_EQ(suggestions[1].confidence, 0);
    EXPECT_EQ(suggestions[2].confidence, 87.5);
    // `suggestionJson` writes no organizer availability, and the absent field reads as unknown.
    EXPECT_EQ(suggestions[1].organizerAvailability, AttendeeAvailability::unknown);
}

TEST(GraphMeetingTimesService, PeopleAreNamedAsTheSearchNamedThem) {
    // Two entries share an address but for its case, to show that matching ignores case and that
    // the first one wins. The third has no name, which leaves room for Graph's.
    const std::vector<MeetingAttendee> searched{
        {QStringLiteral("Ana First"), QStringLiteral("ana@x.com")},
        {QStringLiteral("Ana Second"), QStringLiteral("ANA@x.com")},
        {std::nullopt, QStringLiteral("bo@x.com")}};
    // Eight attendee entries go in and four come out. The last four lack a usable address, being
    // empty, absent, or without the objects that would hold it, and are skipped even though they
    // say "free".
    const MeetingTimeResult result = GraphMeetingTimesService::result(answer(R"({
        "meetingTimeSuggestions": [{
            "organizerAvailability": "free",
            "meetingTimeSlot": {"start": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"},
                                "end": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"}},
            "attendeeAvailability": [
                {"attendee": {"emailAddress": {"address": "Ana@X.com", "name": "Graph Ana"}},
                 "availability": "workingElsewhere"},
                {"attendee": {"emailAddress": {"address": "bo@x.com", "name": "Graph Bo"}},
                 "availability": "tentative"},
                {"attendee": {"emailAddress": {"address": "cy@x.com"}}, "availability": "oof"},
                {"attendee": {"emailAddress": {"address": "dee@x.com"}}, "availability": "Busy"},
                {"attendee": {"emailAddress": {"address": ""}}, "availability": "free"},
                {"attendee": {"emailAddress": {"name": "No Address"}}, "availability": "free"},
                {"attendee": {}, "availability": "free"},
                {"availability": "free"}
            ]}]})"),
                                                                      searched);
    const auto& suggestions = suggestionsOf(result);
    ASSERT_EQ(suggestions.size(), 1u);
    using Person = MeetingTimeSuggestion::Person;
    EXPECT_EQ(suggestions[0].organizerAvailability, AttendeeAvailability::free);
    EXPECT_EQ(suggestions[0].attendees,
              (std::vector<Person>{
                  {QStringLiteral("Ana@X.com"), QStringLiteral("Ana First"),
                   AttendeeAvailability::workingElsewhere},
                  {QStringLiteral("bo@x.com"), QStringLiteral("Graph Bo"),
                   AttendeeAvailability::tentative},
                  {QStringLiteral("cy@x.com"), std::nullopt, AttendeeAvailability::oof},
                  {QStringLiteral("dee@x.com"), std::nullopt, AttendeeAvailability::unknown}}));
    // Working elsewhere counts as free. The other three, tentative, out of office and unknown, all
    // fall under unavailable, so the two lists together cover the four people.
    ASSERT_EQ(suggestions[0].free().size(), 1u);
    EXPECT_EQ(suggestions[0].free()[0].email, QStringLiteral("Ana@X.com"));
    ASSERT_EQ(suggestions[0].unavailable().size(), 3u);
    EXPECT_EQ(suggestions[0].unavailable()[0].email, QStringLiteral("bo@x.com"));
}

TEST(GraphMeetingTimesService, NoUsableSuggestionGivesGraphsReason) {
    // The reason texts match exactly: "attendeesUnavailableOrUnknown" folds into
    // attendeesUnavailable, but the same word with a capital A is unknown, as are null and a
    // missing field. The list itself may be absent. In the last case Graph did send a suggestion,
    // but its slot has zero length; once it is dropped nothing remains, and the reason counts.
    struct Case {
        const char* json;
        MeetingTimeEmptyReason reason;
    } cases[] = {
        {R"({})", MeetingTimeEmptyReason::unknown},
        {R"({"meetingTimeSuggestions": [], "emptySuggestionsReason": null})",
         MeetingTimeEmptyReason::unknown},
        {R"({"meetingTimeSuggestions": [], "emptySuggestionsReason": "attendeesUnavailable"})",
         MeetingTimeEmptyReason::attendeesUnavailable},
        {R"({"meetingTimeSuggestions": [],
             "emptySuggestionsReason": "attendeesUnavailableOrUnknown"})",
         MeetingTimeEmptyReason::attendeesUnavailable},
        {R"({"meetingTimeSuggestions": [],
             "emptySuggestionsReason": "AttendeesUnavailableOrUnknown"})",
         MeetingTimeEmptyReason::unknown},
        {R"({"emptySuggestionsReason": "organizerUnavailable"})",
         MeetingTimeEmptyReason::organizerUnavailable},
        {R"({"emptySuggestionsReason": "locationsUnavailable"})",
         MeetingTimeEmptyReason::locationsUnavailable},
        {R"({"meetingTimeSuggestions": [{"meetingTimeSlot": {
                "start": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"},
                "end": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"}}}],
             "emptySuggestionsReason": "organizerUnavailable"})",
         MeetingTimeEmptyReason::organizerUnavailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphMeetingTimesService::result(answer(c.json), {}),
                  MeetingTimeResult::empty(c.reason))
            << c.json;
}

TEST(GraphMeetingTimesService, AnAnswerOfTheWrongShapeFailsToRead) {
    // Unlike an unusable slot, a wrong shape spoils the whole answer: no slot, a slot without an
    // end, an object in place of the list, and a text for the confidence. A confidence that is
    // merely missing is accepted, as tested above.
    const char* answers[] = {
        R"({"meetingTimeSuggestions": [{"confidence": 50}]})",
        R"({"meetingTimeSuggestions": [{"meetingTimeSlot": {"start":
            {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"}}}]})",
        R"({"meetingTimeSuggestions": {}})",
        R"({"meetingTimeSuggestions": [{"confidence": "high", "meetingTimeSlot": {
            "start": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"},
            "end": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"}}}]})",
    };
    // The exception comes from `fromJson` inside `answer`, before any suggestion is looked at.
    for (const char* json : answers)
        EXPECT_THROW(answer(json), orvo::platform::JsonError) << json;
}

// --- Through Graph

TEST(GraphMeetingTimesService, FindTimesPostsOneSearchWithTheSharedCalendarsScope) {
    GraphTestFixture fixture;
    // The later slot is sent first, so the 9:00 start expected below shows that `findTimes` also
    // sorts what it reads.
    fixture.server.reply("POST", QStringLiteral("me/findMeetingTimes"),
                         ScriptedReply::json(QJsonObject{
                             {QStringLiteral("meetingTimeSuggestions"),
                              QJsonArray{suggestionJson(14, 50), suggestionJson(9, 100)}}}));
    GraphMeetingTimesService service(fixture.client);
    const MeetingTimeSearch search{
        {MeetingAttendee{QStringLiteral("Ana"), QStringLiteral("ana@x.com")}},
        3600,
        utc(2024, 5, 6),
        utc(2024, 5, 7)};

    const auto outcome = waitForOutcome(service.findTimes(search));

    // Has to hold before the value is read: a failed call leaves an error in the outcome instead.
    ASSERT_FALSE(outcome.error);
    const auto& suggestions = suggestionsOf(*outcome.value);
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0].start, utc(2024, 5, 6, 9));
    const auto requests = fixture.server.requestsTo("POST", QStringLiteral("me/findMeetingTimes"));
    ASSERT_EQ(requests.size(), 1u);
    // Ties the posted JSON to `requestBody`, whose exact content is checked in its own test. A
    // change to the body then needs new expectations in that one place.
    EXPECT_EQ(requests[0].json(), GraphMeetingTimesService::requestBody(search).toJson());
    // A single token request, asking for this scope and no other. Adding a scope to the search
    // would change what the user has to consent to.
    ASSERT_EQ(fixture.tokens->calls.size(), 1u);
    EXPECT_EQ(fixture.tokens->calls[0].requiredScopes,
              QStringList{QStringLiteral("Calendars.Read.Shared")});
}

// Covers two kinds of failure, one that Graph reports and one found while reading a successful
// reply. Neither is wrapped in another type, so callers can tell them apart by the exception they
// catch.
TEST(GraphMeetingTimesService, FindTimesPassesFailuresOnUnchanged) {
    GraphTestFixture fixture;
    fixture.server.reply("POST", QStringLiteral("me/findMeetingTimes"),
                         ScriptedReply::graphError(400, QStringLiteral("ErrorInvalidRequest"),
                                                   QStringLiteral("Bad window")));
    GraphMeetingTimesService service(fixture.client);
    const auto failed = waitForOutcome(service.findTimes(MeetingTimeSearch{}));
    ASSERT_TRUE(holds<GraphClientError>(failed.error));
    try {
        // Rethrown to get at the typed error, so that the status, the code and the message can be
        // compared and not just the type. The assertion above has already established the type, so
        // the single handler is enough.
        std::rethrow_exception(failed.error);
    } catch (const GraphClientError& error) {
        EXPECT_EQ(error, GraphClientError::http(400, QStringLiteral("ErrorInvalidRequest"),
                                                QStringLiteral("Bad window")));
    }

    // A second fixture brings its own server and client, which keeps the 400 reply scripted above
    // out of this half.
    GraphTestFixture unreadableFixture;
    // The reply is well-formed JSON, but its one suggestion has no slot. The failure therefore
    // arises in `fromJson`, after the request itself has gone through.
    unreadableFixture.server.reply(
        "POST", QStringLiteral("me/findMeetingTimes"),
        ScriptedReply::json(parsed(R"({"meetingTimeSuggestions": [{}]})")));
    GraphMeetingTimesService unreadableService(unreadableFixture.client);
    const auto unreadable = waitForOutcome(unreadableService.findTimes(MeetingTimeSearch{}));
    EXPECT_TRUE(holds<orvo::platform::JsonError>(unreadable.error));
}
