/*
 * Checks how GraphCalendarService turns an EventUpdate into PATCH requests. patchBody and
 * mergedAttendees are first tested directly, as builders of JSON; the later tests run updateEvent
 * against the fixture's scripted server and check which requests it sent and in what order. A
 * plain edit goes to the given event. A change of the repeat rule first reads that event, moves on
 * to the series master if the event is an occurrence, and builds its body partly from what was
 * read.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::EventAvailability;
using orvo::core::EventRecurrence;
using orvo::core::EventRecurrenceUpdate;
using orvo::core::EventUpdate;
using orvo::core::GraphCalendarService;
using orvo::core::MeetingAttendee;
using orvo::test::GraphServiceFixture;
using orvo::test::ScriptedReply;
using orvo::test::utc;
using orvo::test::waitForOutcome;
using orvo::test::zone;

namespace {

// Text that isn't valid JSON gives an empty object without an error, so a typo in a literal shows
// up as a mismatch in the test that uses it.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonObject timeJson(const char* dateTime, const char* zoneName) {
    return {{QStringLiteral("dateTime"), QString::fromLatin1(dateTime)},
            {QStringLiteral("timeZone"), QString::fromLatin1(zoneName)}};
}

const QString kOccurrence = QStringLiteral("me/events/occ");
const QString kMaster = QStringLiteral("me/events/master");

// An occurrence of the series "master" on 2024-05-01, 09:00–10:00 UTC.
QJsonObject occurrenceJson() {
    // The seven-digit fractions matter: when a rule is removed, the PATCH must repeat the times
    // exactly as read, and reformatted ones would lose the digits.
    return parsed(R"({"type": "occurrence", "seriesMasterId": "master",
        "start": {"dateTime": "2024-05-01T09:00:00.0000000", "timeZone": "UTC"},
        "end": {"dateTime": "2024-05-01T10:00:00.0000000", "timeZone": "UTC"},
        "isAllDay": false})");
}

} // namespace

// A key appears when the edit sets its field, so untouched fields keep their values on the server.
// The zone passed as second argument stands in when times need a zone and the edit names none.
TEST(GraphEventUpdate, PatchBodyHoldsOnlyWhatTheEditSets) {
    const auto prague = zone("Europe/Prague");
    struct Case {
        const char* why;
        EventUpdate update;
        QJsonObject expected;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", EventUpdate{}, QJsonObject{}});
    {
        // Times go out as a pair, so a start without an end is left out. The update is extended
        // step by step, which works because the list holds copies.
        EventUpdate update;
        update.start = utc(2024, 5, 1, 9);
        cases.push_back({"a start without end sends no times", update, QJsonObject{}});
        update.isAllDay = true;
        cases.push_back({"with the all-day flag, the flag alone", update,
                         QJsonObject{{QStringLiteral("isAllDay"), true}}});
    }
    {
        // 09:00 UTC is 11:00 in Prague. Times stay in UTC until the edit has a zone or a new rule,
        // and isAllDay goes along as false although the edit doesn't set it.
        EventUpdate update;
        update.start = utc(2024, 5, 1, 9);
        update.end = utc(2024, 5, 1, 10);
        cases.push_back(
            {"times without zone or rule go in UTC", update,
             QJsonObject{{QStringLiteral("start"), timeJson("2024-05-01T09:00:00", "UTC")},
                         {QStringLiteral("end"), timeJson("2024-05-01T10:00:00", "UTC")},
                         {QStringLiteral("isAllDay"), false}}});
        update.timeZone = prague;
        cases.push_back(
            {"a zone makes them wall-clock times", update,
             QJsonObject{
                 {QStringLiteral("start"), timeJson("2024-05-01T11:00:00", "Europe/Prague")},
                 {QStringLiteral("end"), timeJson("2024-05-01T12:00:00", "Europe/Prague")},
                 {QStringLiteral("isAllDay"), false}}});
        // The zone is cleared so that Prague has to come from patchBody's second argument. The new
        // rule switches the times to wall clock, but the expected body has no recurrence key: the
        // rule itself gets into the PATCH through updateEvent.
        update.timeZone.reset();
        update.recurrence = EventRecurrenceUpdate::set(EventRecurrence::daily());
        cases.push_back(
            {"so does a new rule, in the current zone", update,
             QJsonObject{
                 {QStringLiteral("start"), timeJson("2024-05-01T11:00:00", "Europe/Prague")},
                 {QStringLiteral("end"), timeJson("2024-05-01T12:00:00", "Europe/Prague")},
                 {QStringLiteral("isAllDay"), false}}});
    }
    {
        EventUpdate update;
        update.title = QStringLiteral("New");
        update.location = QStringLiteral("Room");
        // Teams off is dropped, not sent as isOnlineMeeting false, whereas Teams on sends the flag
        // and the provider together.
        update.isTeamsMeeting = false;
        update.availability = EventAvailability::unavailable;
        cases.push_back(
            {"title, place, availability; Teams off sends nothing", update,
             QJsonObject{{QStringLiteral("subject"), QStringLiteral("New")},
                         {QStringLiteral("location"),
                          QJsonObject{{QStringLiteral("displayName"), QStringLiteral("Room")}}},
                         {QStringLiteral("showAs"), QStringLiteral("oof")}}});
        update = EventUpdate{};
        update.isTeamsMeeting = true;
        cases.push_back({"Teams on", update,
                         QJsonObject{{QStringLiteral("isOnlineMeeting"), true},
                                     {QStringLiteral("onlineMeetingProvider"),
                                      QStringLiteral("teamsForBusiness")}}});
    }
    for (const Case& c : cases)
        EXPECT_EQ(GraphCalendarService::patchBody(c.update, prague), c.expected) << c.why;
}

// An empty list turns the reminder off, while an unset one sends no reminder key at all. Rounding
// is to the nearest minute with halves up: -30 s is 0.5 and gives 1, -90 s gives 2. An offset
// after the start gives 0. Of -600 and -60 the first decides and gives 10.
TEST(GraphEventUpdate, RemindersTakeTheFirstOffset) {
    struct Case {
        std::vector<double> offsets;
        QJsonObject expected;
    };
    const auto on = [](qint64 minutes) {
        return QJsonObject{{QStringLiteral("isReminderOn"), true},
                           {QStringLiteral("reminderMinutesBeforeStart"), minutes}};
    };
    const Case cases[] = {
        {{}, QJsonObject{{QStringLiteral("isReminderOn"), false}}},
        {{-900}, on(15)},
        {{-30}, on(1)},
        {{-90}, on(2)},
        {{300}, on(0)},
        {{-600, -60}, on(10)},
    };
    for (const Case& c : cases) {
        EventUpdate update;
        update.alertOffsets = c.offsets;
        EXPECT_EQ(GraphCalendarService::patchBody(update, orvo::platform::TimeZone::utc()),
                  c.expected);
    }
}

// Graph has one body for both fields. The link follows the notes after a blank line unless they
// already contain it, and an empty link alone still sends a body, with empty content.
TEST(GraphEventUpdate, NotesAndLinkBecomeOneBody) {
    struct Case {
        const char* why;
        std::optional<QString> notes;
        std::optional<QString> url;
        QString content;
    };
    const QString link = QStringLiteral("https://example.com/doc");
    const Case cases[] = {
        {"both", QStringLiteral("Agenda"), link, QStringLiteral("Agenda\n\n") + link},
        {"link already in the notes", QStringLiteral("See ") + link, link,
         QStringLiteral("See ") + link},
        {"link alone", std::nullopt, link, link},
        {"empty link alone", std::nullopt, QString(), QString()},
        {"notes alone", QStringLiteral("Agenda"), std::nullopt, QStringLiteral("Agenda")},
    };
    for (const Case& c : cases) {
        EventUpdate update;
        update.notes = c.notes;
        update.url = c.url;
        const QJsonObject body =
            GraphCalendarService::patchBody(update, orvo::platform::TimeZone::utc());
        EXPECT_EQ(body.value(QStringLiteral("body")).toObject(),
                  QJsonObject({{QStringLiteral("contentType"), QStringLiteral("text")},
                               {QStringLiteral("content"), c.content}}))
            << c.why;
    }
}

// Server entries come first and in order, then the new ones, with addresses matched regardless of
// case. Four existing and two added entries become three: the one without an address is dropped,
// and two later spellings of the first address give way to the first, which keeps its own name,
// spelling and optional type.
TEST(GraphEventUpdate, MergedAttendeesKeepEachAddressOnce) {
    const QJsonArray existing = QJsonDocument::fromJson(R"([
        {"emailAddress": {"name": "Ana", "address": "Ana@Example.com"}, "type": "optional",
         "status": {"response": "accepted"}},
        {"emailAddress": {"name": "No address"}},
        {"emailAddress": {"address": "ana@example.com"}, "type": "required"},
        {"emailAddress": {"address": "bo@example.com"}}
    ])")
                                    .array();
    const std::vector<MeetingAttendee> adding = {
        {QStringLiteral("Ana again"), QStringLiteral("ANA@example.com")},
        {std::nullopt, QStringLiteral("cy@example.com")},
    };

    const QJsonArray merged = GraphCalendarService::mergedAttendees(existing, adding);

    // The response status isn't sent back. A missing name falls back to the address and a missing
    // type to required.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"emailAddress": {"name": "Ana", "address": "Ana@Example.com"}, "type": "optional"},
        {"emailAddress": {"name": "bo@example.com", "address": "bo@example.com"},
         "type": "required"},
        {"emailAddress": {"name": "cy@example.com", "address": "cy@example.com"},
         "type": "required"}
    ])")
                                    .array();
    EXPECT_EQ(merged, expected);
}

// With nothing set the call must succeed without a read and without a PATCH that has an empty
// body.
TEST(GraphEventUpdate, AnEmptyEditSendsNothing) {
    GraphServiceFixture fixture;
    const auto outcome = waitForOutcome(
        fixture.service->updateEvent(QStringLiteral("occ"), EventUpdate{}, std::nullopt));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(fixture.server.requests().empty());
}

// A title needs nothing from the server, so no read comes first. The PATCH goes to the
// occurrence's own path, which leaves the rest of the series as it is.
TEST(GraphEventUpdate, ATitleChangeOnAnOccurrencePatchesTheOccurrenceAlone) {
    GraphServiceFixture fixture;
    fixture.server.reply("PATCH", kOccurrence, ScriptedReply::json(QJsonObject{}));
    EventUpdate update;
    update.title = QStringLiteral("Renamed");

    const auto outcome =
        waitForOutcome(fixture.service->updateEvent(QStringLiteral("occ"), update, std::nullopt));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 1u);
    EXPECT_EQ(fixture.server.requests().front().method, "PATCH");
    EXPECT_EQ(fixture.server.requests().front().json(),
              QJsonObject({{QStringLiteral("subject"), QStringLiteral("Renamed")}}));
}

// A PATCH with attendees replaces the whole list, so the current one is read first and sent back
// with the newcomer: one on the server plus one added makes two. Sending the new invitee alone
// would drop the other.
TEST(GraphEventUpdate, AddedInviteesAreMergedIntoTheServersList) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(parsed(R"({"attendees": [
        {"emailAddress": {"name": "Ana", "address": "ana@example.com"}, "type": "required",
         "status": {"response": "accepted"}}]})")));
    fixture.server.reply("PATCH", kOccurrence, ScriptedReply::json(QJsonObject{}));
    EventUpdate update;
    update.addedAttendees = {{std::nullopt, QStringLiteral("bo@example.com")}};

    const auto outcome =
        waitForOutcome(fixture.service->updateEvent(QStringLiteral("occ"), update, std::nullopt));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 2u);
    EXPECT_EQ(fixture.server.requests()[0].query(QStringLiteral("$select")),
              QStringLiteral("attendees"));
    EXPECT_EQ(
        fixture.server.requests()[1].json().value(QStringLiteral("attendees")).toArray().size(), 2);
}

// The rule belongs to the master, so the occurrence is read for the master's id and for its own
// times. The PATCH sends the master recurrence null, which removes the rule, and the occurrence's
// times; without them the remaining event would sit on the series' first day.
TEST(GraphEventUpdate, RemovingTheRuleFromAnOccurrenceMakesTheMasterOneEventAtItsTime) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceJson()));
    fixture.server.reply("PATCH", kMaster, ScriptedReply::json(QJsonObject{}));
    EventUpdate update;
    update.recurrence = EventRecurrenceUpdate::remove();

    const auto outcome =
        waitForOutcome(fixture.service->updateEvent(QStringLiteral("occ"), update, std::nullopt));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 2u);
    EXPECT_EQ(fixture.server.requests()[0].query(QStringLiteral("$select")),
              QStringLiteral("type,seriesMasterId,start,end,isAllDay"));
    const auto& patch = fixture.server.requests()[1];
    EXPECT_EQ(patch.path, kMaster);
    EXPECT_EQ(patch.json(), parsed(R"({"recurrence": null,
                  "start": {"dateTime": "2024-05-01T09:00:00.0000000", "timeZone": "UTC"},
                  "end": {"dateTime": "2024-05-01T10:00:00.0000000", "timeZone": "UTC"},
                  "isAllDay": false})"));
}

// The occurrence gives the master's id, the master gives the first day, and the PATCH joins that
// day to the edit's time of day. Sending the edit's own date would start the series at this
// occurrence and lose the earlier ones.
TEST(GraphEventUpdate, ANewRuleAndTimesOnAnOccurrenceKeepTheSeriesOnItsFirstDay) {
    // The edit names no zone, so the fixture's zone decides the wall clock.
    GraphServiceFixture fixture("Europe/Prague");
    fixture.server.reply("GET", kOccurrence, ScriptedReply::json(occurrenceJson()));
    fixture.server.reply("GET", kMaster, ScriptedReply::json(parsed(R"({
        "start": {"dateTime": "2024-03-04T08:00:00.0000000", "timeZone": "UTC"},
        "end": {"dateTime": "2024-03-04T09:00:00.0000000", "timeZone": "UTC"},
        "isAllDay": false})")));
    fixture.server.reply("PATCH", kMaster, ScriptedReply::json(QJsonObject{}));
    EventUpdate update;
    update.start = utc(2024, 5, 1, 12, 30); // 14:30 in Prague
    update.end = utc(2024, 5, 1, 13, 15);
    update.recurrence = EventRecurrenceUpdate::set(EventRecurrence::daily());

    const auto outcome = waitForOutcome(
        fixture.service->updateEvent(QStringLiteral("occ"), update, utc(2024, 5, 1, 9)));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 3u);
    EXPECT_EQ(fixture.server.requests()[1].query(QStringLiteral("$select")),
              QStringLiteral("start,end,isAllDay"));
    const QJsonObject body = fixture.server.requests()[2].json();
    // The wall clock is kept, not the UTC time: 12:30 UTC is 14:30 in Prague in May but would be
    // 13:30 there in early March, before summer time. The end keeps the edit's length, 45 minutes
    // later at 15:15.
    EXPECT_EQ(body.value(QStringLiteral("start")).toObject(),
              timeJson("2024-03-04T14:30:00", "Europe/Prague"));
    EXPECT_EQ(body.value(QStringLiteral("end")).toObject(),
              timeJson("2024-03-04T15:15:00", "Europe/Prague"));
    const QJsonObject range = body.value(QStringLiteral("recurrence"))
                                  .toObject()
                                  .value(QStringLiteral("range"))
                                  .toObject();
    EXPECT_EQ(range.value(QStringLiteral("startDate")).toString(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(range.value(QStringLiteral("recurrenceTimeZone")).toString(),
              QStringLiteral("Europe/Prague"));
}

// The event read is itself the master, so its type decides the target and the seriesMasterId in
// the reply is ignored. The same read supplies the rule's start, so two requests are enough.
TEST(GraphEventUpdate, ARuleOnASeriesMasterPatchesTheMasterItself) {
    GraphServiceFixture fixture;
    const QString path = QStringLiteral("me/events/master");
    fixture.server.reply("GET", path, ScriptedReply::json(parsed(R"({"type": "seriesMaster",
        "seriesMasterId": "other",
        "start": {"dateTime": "2024-04-02T09:00:00.0000000", "timeZone": "UTC"}})")));
    fixture.server.reply("PATCH", path, ScriptedReply::json(QJsonObject{}));
    EventUpdate update;
    update.recurrence = EventRecurrenceUpdate::set(EventRecurrence::weekly());

    const auto outcome = waitForOutcome(
        fixture.service->updateEvent(QStringLiteral("master"), update, std::nullopt));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.server.requests().size(), 2u);
    const auto& patch = fixture.server.requests()[1];
    EXPECT_EQ(patch.path, path);
    const QJsonObject recurrence = patch.json().value(QStringLiteral("recurrence")).toObject();
    // Without new times the rule starts at the event's own start, a Tuesday.
    EXPECT_EQ(
        recurrence.value(QStringLiteral("range")).toObject().value(QStringLiteral("startDate")),
        QJsonValue(QStringLiteral("2024-04-02")));
    // The rule was given no weekday, so it must take the one of that start.
    EXPECT_EQ(
        recurrence.value(QStringLiteral("pattern")).toObject().value(QStringLiteral("daysOfWeek")),
        QJsonValue(QJsonArray{QStringLiteral("tuesday")}));
}

// The rule change needs a read, and a failed read must end the update before any write. The title
// could have been sent without reading, so this rules out saving half an edit.
TEST(GraphEventUpdate, AFailedReadWritesNothing) {
    GraphServiceFixture fixture;
    fixture.server.reply("GET", kOccurrence,
                         ScriptedReply::graphError(404, QStringLiteral("ErrorItemNotFound"),
                                                   QStringLiteral("Not found")));
    EventUpdate update;
    update.title = QStringLiteral("x");
    update.recurrence = EventRecurrenceUpdate::remove();

    const auto outcome =
        waitForOutcome(fixture.service->updateEvent(QStringLiteral("occ"), update, std::nullopt));

    EXPECT_TRUE(orvo::test::holds<orvo::core::GraphClientError>(outcome.error));
    // Both paths are checked, because a title alone goes to the occurrence and a rule goes to the
    // master.
    EXPECT_TRUE(fixture.server.requestsTo("PATCH", kOccurrence).empty());
    EXPECT_TRUE(fixture.server.requestsTo("PATCH", kMaster).empty());
}
