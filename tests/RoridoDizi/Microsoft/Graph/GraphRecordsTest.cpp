/*
 * Pins how the Graph records read from and write to JSON, without any network. Most tests start
 * from a small valid object, change one member and look at the record or at the JsonError that
 * fromJson throws. Together they fix the shared rules: a missing or null optional member reads as
 * absent, a missing required member or a wrong type fails the whole record, and absent members are
 * left out on writing. A few tests cover what is derived from a record, such as the join link and
 * the support for Teams.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphError.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "RoridoDizi/Microsoft/Graph/GraphJSON.h"
#include "RoridoDizi/Microsoft/Graph/GraphNewEvent.h"
#include "RoridoDizi/Microsoft/Graph/GraphPage.h"
#include "RoridoDizi/Microsoft/Graph/GraphPerson.h"
#include "RoridoDizi/Microsoft/Graph/GraphResponseComment.h"
#include "platform/foundation/Json.h"
#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using orvo::core::GraphCalendar;
using orvo::core::GraphEmailAddress;
using orvo::core::GraphError;
using orvo::core::GraphEvent;
using orvo::core::GraphJSON;
using orvo::core::GraphNewAttendee;
using orvo::core::GraphNewEvent;
using orvo::core::GraphPage;
using orvo::core::GraphPerson;
using orvo::core::GraphResponseComment;
using orvo::platform::JsonError;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal shows up
// later as a missing member.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Holds just the members an event cannot be read without. The failure cases below each break one
// thing in it, so a new required member has to be added here too.
const char* const kMinimalEvent = R"({
    "id": "AAMk1",
    "start": {"dateTime": "2024-05-01T09:00:00.0000000", "timeZone": "UTC"},
    "end": {"dateTime": "2024-05-01T10:00:00.0000000", "timeZone": "UTC"}
})";

QJsonObject minimalEvent() {
    return parsed(kMinimalEvent);
}

// The object is taken by value, so the caller's copy stays as it was and calls can be nested. An
// existing key is replaced, which is how a valid member is turned into null or into a wrong type.
QJsonObject withMember(QJsonObject object, const QString& key, const QJsonValue& value) {
    object.insert(key, value);
    return object;
}

// Removing a key that is not there changes nothing, so a misspelt key would leave the object
// valid.
QJsonObject withoutMember(QJsonObject object, const QString& key) {
    object.remove(key);
    return object;
}

} // namespace

// The round trip compares records and not JSON, because the input has members the record does not
// keep, which toJson therefore cannot give back.
TEST(GraphEventRecord, ReadsAFullEventAndWritesItBackEqual) {
    const QJsonObject json = parsed(R"({
        "id": "AAMk1", "iCalUId": "ical-1", "subject": "Planning", "bodyPreview": "Agenda",
        "body": {"contentType": "text", "content": "Agenda"},
        "start": {"dateTime": "2024-05-01T09:00:00.0000000", "timeZone": "UTC"},
        "end": {"dateTime": "2024-05-01T10:00:00.0000000", "timeZone": "UTC"},
        "isAllDay": false, "isCancelled": false, "isOrganizer": true,
        "location": {"displayName": "Room 1"}, "webLink": "https://outlook.example/1",
        "isOnlineMeeting": true, "onlineMeeting": {"joinUrl": "https://teams.example/join/1"},
        "onlineMeetingUrl": "https://teams.example/old/1",
        "attendees": [{"emailAddress": {"name": "Ana", "address": "ana@example.com"},
                       "status": {"response": "accepted", "time": "ignored"}, "type": "required"}],
        "organizer": {"emailAddress": {"name": "Bo", "address": "bo@example.com"}},
        "responseStatus": {"response": "organizer"}, "type": "singleInstance",
        "seriesMasterId": "master", "importance": "high", "showAs": "busy",
        "categories": ["Red", "Blue"], "isReminderOn": true, "reminderMinutesBeforeStart": 15,
        "@odata.etag": "W/\"x\"", "recurrence": {"pattern": {}}
    })");

    const GraphEvent event = GraphEvent::fromJson(json);

    EXPECT_EQ(event.subject, QStringLiteral("Planning"));
    ASSERT_TRUE(event.attendees);
    EXPECT_EQ(event.attendees->front().status->response, QStringLiteral("accepted"));
    EXPECT_EQ(event.categories, (QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}));
    EXPECT_EQ(event.reminderMinutesBeforeStart, 15);
    // The equality below can't notice a member that is lost on reading, since both sides would
    // lack it. The checks on single values above cover that for some of the members.
    const QJsonObject written = event.toJson();
    EXPECT_FALSE(written.contains(QStringLiteral("@odata.etag")));
    EXPECT_FALSE(written.contains(QStringLiteral("recurrence")));
    EXPECT_EQ(GraphEvent::fromJson(written), event);
}

// Covers both ways to be absent: subject and isAllDay are present but null, while body and
// attendees are missing altogether.
TEST(GraphEventRecord, OptionalMembersMissingOrNullReadAsAbsent) {
    const GraphEvent event = GraphEvent::fromJson(
        withMember(withMember(minimalEvent(), QStringLiteral("subject"), QJsonValue::Null),
                   QStringLiteral("isAllDay"), QJsonValue::Null));
    EXPECT_FALSE(event.subject);
    EXPECT_FALSE(event.isAllDay);
    EXPECT_FALSE(event.body);
    EXPECT_FALSE(event.attendees);
    // Written again, absent fields are left out rather than written as null.
    const QJsonObject written = event.toJson();
    EXPECT_FALSE(written.contains(QStringLiteral("subject")));
    EXPECT_FALSE(written.contains(QStringLiteral("isAllDay")));
    EXPECT_EQ(GraphEvent::fromJson(written), event);
}

// The two states have to stay apart: an empty list says there are no attendees, an absent one says
// nothing about them. Equality must therefore compare the presence of the list as well as its
// contents.
TEST(GraphEventRecord, AnEmptyAttendeeListIsNotAnAbsentOne) {
    const GraphEvent empty =
        GraphEvent::fromJson(withMember(minimalEvent(), QStringLiteral("attendees"), QJsonArray()));
    const GraphEvent absent = GraphEvent::fromJson(minimalEvent());
    ASSERT_TRUE(empty.attendees);
    EXPECT_TRUE(empty.attendees->empty());
    EXPECT_NE(empty, absent);
}

// Each case differs from the valid minimal event in one place, so the exception can be put down to
// that change. Nested objects count too: a start without its zone or an attendee without an
// address object fails the entire event. Values are not converted, so the text "true" is no
// boolean and 1.5 is not rounded to a whole number of minutes.
TEST(GraphEventRecord, ARequiredMemberOrATypeMismatchFailsTheRecord) {
    struct Case {
        const char* why;
        QJsonObject json;
    };
    const Case cases[] = {
        {"no start", withoutMember(minimalEvent(), QStringLiteral("start"))},
        {"no end", withoutMember(minimalEvent(), QStringLiteral("end"))},
        {"null id", withMember(minimalEvent(), QStringLiteral("id"), QJsonValue::Null)},
        {"all-day as text",
         withMember(minimalEvent(), QStringLiteral("isAllDay"), QStringLiteral("true"))},
        {"start without zone", withMember(minimalEvent(), QStringLiteral("start"),
                                          QJsonObject{{QStringLiteral("dateTime"),
                                                       QStringLiteral("2024-05-01T09:00:00")}})},
        {"attendee without address object",
         withMember(minimalEvent(), QStringLiteral("attendees"),
                    QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("required")}}})},
        {"a fractional reminder",
         withMember(minimalEvent(), QStringLiteral("reminderMinutesBeforeStart"), 1.5)},
        {"a category that is no text",
         withMember(minimalEvent(), QStringLiteral("categories"), QJsonArray{1})},
    };
    for (const Case& c : cases)
        EXPECT_THROW(GraphEvent::fromJson(c.json), JsonError) << c.why;
}

// Reading checks that dateTime is text and leaves its meaning alone, so "yesterday" is kept as it
// came. Whoever turns it into a moment has to expect text that is no date.
TEST(GraphEventRecord, AnUnreadableDateTimeTextStillReads) {
    const GraphEvent event = GraphEvent::fromJson(
        withMember(minimalEvent(), QStringLiteral("start"),
                   QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("yesterday")},
                               {QStringLiteral("timeZone"), QStringLiteral("UTC")}}));
    EXPECT_EQ(event.start.dateTime, QStringLiteral("yesterday"));
}

// The meeting's own link wins whenever it is present, even if it can't be used: "not a url" gives
// no link at all although the older field holds a good one. The older field counts just when the
// own link is absent.
TEST(GraphEventRecord, JoinUrlPrefersTheMeetingsOwnLink) {
    struct Case {
        const char* why;
        std::optional<QString> joinUrl; // none: no "onlineMeeting" at all
        std::optional<QString> onlineMeetingUrl;
        std::optional<QString> expected;
    };
    const QString teams = QStringLiteral("https://teams.example/join/1");
    const QString old = QStringLiteral("https://teams.example/old/1");
    const Case cases[] = {
        {"both: the meeting's own", teams, old, teams},
        {"meeting without link: the older field", std::nullopt, old, old},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"an unusable own link is not replaced by the older one", QStringLiteral("not a url"), old,
         std::nullopt},
    };
    for (const Case& c : cases) {
        GraphEvent event = GraphEvent::fromJson(minimalEvent());
        // With an older link but no own one, the event still gets a meeting object, whose joinUrl
        // is absent. The case with neither link leaves the object out, so both forms of a missing
        // own link are covered.
        if (c.joinUrl || c.onlineMeetingUrl)
            event.onlineMeeting = orvo::core::GraphOnlineMeetingInfo{c.joinUrl};
        event.onlineMeetingUrl = c.onlineMeetingUrl;
        const auto url = event.joinURL();
        // The URL is turned back into text so that it can be compared with the expected text, and
        // no URL is compared as nullopt.
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, c.expected) << c.why;
    }
}

// A new event has two kinds of members: some are written whatever their value, others appear just
// when they are set. Code that relies on a default being sent depends on which kind a member is.
TEST(GraphNewEventRecord, WritesAlwaysFieldsAndLeavesAbsentOnesOut) {
    GraphNewEvent event;
    // A null QString stands for a subject left blank. It is written as an empty string, neither
    // null nor left out.
    event.subject = QString();
    event.start = {QStringLiteral("2024-05-01T09:00:00"), QStringLiteral("UTC")};
    event.end = {QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("UTC")};
    event.attendees.push_back(
        GraphNewAttendee{GraphEmailAddress{std::nullopt, QStringLiteral("ana@example.com")},
                         QStringLiteral("required")});

    const QJsonObject json = event.toJson();

    EXPECT_EQ(json.value(QStringLiteral("subject")), QJsonValue(QString()));
    EXPECT_EQ(json.value(QStringLiteral("isReminderOn")), QJsonValue(false));
    EXPECT_EQ(json.value(QStringLiteral("isOnlineMeeting")), QJsonValue(false));
    // None of these was set above, so their keys must be missing altogether. A null value would
    // fail the check as well, because contains looks at the key.
    for (const char* absent : {"body", "location", "onlineMeetingProvider",
                               "reminderMinutesBeforeStart", "showAs", "recurrence"})
        EXPECT_FALSE(json.contains(QLatin1String(absent))) << absent;
    // Comparing the whole object also proves that the absent name leaves no key behind in
    // emailAddress.
    EXPECT_EQ(
        json.value(QStringLiteral("attendees")).toArray().first(),
        QJsonObject({{QStringLiteral("emailAddress"),
                      QJsonObject{{QStringLiteral("address"), QStringLiteral("ana@example.com")}}},
                     {QStringLiteral("type"), QStringLiteral("required")}}));

    // With no attendees the key stays and holds an empty array, unlike the optional members above.
    event.attendees.clear();
    EXPECT_EQ(event.toJson().value(QStringLiteral("attendees")), QJsonValue(QJsonArray()));
}

TEST(GraphJSONRecord, WritesKeysInOrderAndOnlyTheKindsItKnows) {
    const GraphJSON value{parsed(R"({
        "range": {"type": "noEnd"},
        "pattern": {"type": "weekly", "interval": 2, "daysOfWeek": ["monday", "friday"],
                    "odd": [1.5, null, true]}
    })")};

    const QByteArray written = QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact);

    EXPECT_EQ(written, R"({"pattern":{"daysOfWeek":["monday","friday"],"interval":2,)"
                       R"("odd":[null,null,true],"type":"weekly"},"range":{"type":"noEnd"}})");
}

// A page is read completely or not at all. The second item lacks its end, and the good first one
// is not returned on its own, so a caller can't mistake a shortened list for the full one. A page
// without a value list fails too and does not count as empty.
TEST(GraphPageRecord, OneUnreadableItemFailsThePage) {
    EXPECT_THROW(
        GraphPage<GraphEvent>::fromJson(QJsonObject{
            {QStringLiteral("value"),
             QJsonArray{minimalEvent(), withoutMember(minimalEvent(), QStringLiteral("end"))}}}),
        JsonError);
    EXPECT_THROW(GraphPage<GraphEvent>::fromJson(QJsonObject{}), JsonError);
}

// A null link must read as absent, or a caller that pages until the link is gone would go on
// asking. An empty value list is valid, in contrast to a missing one.
TEST(GraphPageRecord, ANullOrMissingNextLinkIsTheLastPage) {
    const auto last = GraphPage<GraphEvent>::fromJson(
        QJsonObject{{QStringLiteral("value"), QJsonArray()},
                    {QStringLiteral("@odata.nextLink"), QJsonValue::Null}});
    EXPECT_TRUE(last.value.empty());
    EXPECT_FALSE(last.nextLink);
}

// The empty hexColor does not stop the calendar from being read, and a missing owner leaves that
// member absent. Without a name the read throws.
TEST(GraphCalendarRecord, ReadsWithOptionalOwnerAndRequiresAName) {
    const GraphCalendar calendar = GraphCalendar::fromJson(
        parsed(R"({"id": "c1", "name": "Work", "hexColor": "", "canEdit": true})"));
    EXPECT_EQ(calendar.name, QStringLiteral("Work"));
    EXPECT_FALSE(calendar.owner);
    EXPECT_THROW(GraphCalendar::fromJson(parsed(R"({"id": "c1"})")), JsonError);
}

// A missing list and an empty one both mean no Teams. The provider may stand anywhere in the list,
// here second, but the comparison is case-sensitive, so "TeamsForBusiness" does not count.
TEST(GraphCalendarRecord, SupportsTeamsOnlyWithTheExactProvider) {
    struct Case {
        const char* providers;
        bool supportsTeams;
    };
    const Case cases[] = {
        {R"({"id": "c", "name": "n"})", false},
        {R"({"id": "c", "name": "n", "allowedOnlineMeetingProviders": []})", false},
        {R"({"id": "c", "name": "n", "allowedOnlineMeetingProviders": ["skypeForBusiness"]})",
         false},
        {R"({"id": "c", "name": "n",
             "allowedOnlineMeetingProviders": ["skypeForBusiness", "teamsForBusiness"]})",
         true},
        {R"({"id": "c", "name": "n", "allowedOnlineMeetingProviders": ["TeamsForBusiness"]})",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphCalendar::fromJson(parsed(c.providers)).supportsTeams(), c.supportsTeams)
            << c.providers;
}

// The first address has a score and the second has none, yet both are read and stay in the order
// given. Texts such as "b@x" are taken as they are, so judging whether an address is usable is
// left to the code that uses the record.
TEST(GraphPersonRecord, ReadsAddressesInOrderIgnoringScores) {
    const GraphPerson person = GraphPerson::fromJson(parsed(
        R"({"displayName": "Ana", "scoredEmailAddresses": [{"address": "a@x", "relevanceScore": 9},
                                                           {"address": "b@x"}]})"));
    ASSERT_TRUE(person.scoredEmailAddresses);
    EXPECT_EQ(person.scoredEmailAddresses->at(1).address, QStringLiteral("b@x"));
}

// The error object itself is required, but it may be empty, and then code and message are both
// absent. Code that reports an error can't count on either.
TEST(GraphErrorRecord, NeedsAnErrorObject) {
    const GraphError error = GraphError::fromJson(parsed(R"({"error": {}})"));
    EXPECT_FALSE(error.error.code);
    EXPECT_FALSE(error.error.message);
    EXPECT_THROW(GraphError::fromJson(parsed(R"({"message": "x"})")), JsonError);
}

// False has to be written out, because a request without the member would leave the choice to the
// server.
TEST(GraphResponseCommentRecord, WritesFalseToo) {
    EXPECT_EQ(GraphResponseComment{false}.toJson(),
              QJsonObject({{QStringLiteral("sendResponse"), false}}));
}
