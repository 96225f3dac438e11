/*
 * Checks how GraphCalendarService turns a MeetingDraft into a Graph event and what it sends to
 * create one. The first tests call newEvent directly and inspect its JSON, so they need no server.
 * The later ones script the fixture's server with replies by method and path, wait for the outcome
 * of a service call, and then look at the recorded requests and sleeps. Loops build a new fixture
 * per case, so one case's requests don't count in the next.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphCalendarServiceError.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using orvo::core::EventAvailability;
using orvo::core::EventRecurrence;
using orvo::core::EventStatus;
using orvo::core::GraphCalendarService;
using orvo::core::GraphCalendarServiceError;
using orvo::core::GraphClientError;
using orvo::core::MeetingAttendee;
using orvo::core::MeetingDraft;
using orvo::platform::Date;
using orvo::test::eventJson;
using orvo::test::GraphServiceFixture;
using orvo::test::gregorian;
using orvo::test::holds;
using orvo::test::ScriptedReply;
using orvo::test::utc;
using orvo::test::waitForOutcome;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

// Starting draft of one hour from 09:00 UTC, which is 11:00 to 12:00 in Prague in May. The
// two-hour gap shows in the JSON whether UTC or the zone's wall clock was used.
MeetingDraft timedDraft() {
    MeetingDraft draft;
    draft.title = QStringLiteral("Planning");
    draft.start = utc(2024, 5, 1, 9);
    draft.end = utc(2024, 5, 1, 10);
    draft.timeZone = zone("Europe/Prague");
    return draft;
}

QJsonObject timeJson(const char* dateTime, const char* zoneName) {
    return {{QStringLiteral("dateTime"), QString::fromLatin1(dateTime)},
            {QStringLiteral("timeZone"), QString::fromLatin1(zoneName)}};
}

QJsonObject withJoinLink(QJsonObject event) {
    event.insert(QStringLiteral("onlineMeeting"),
                 QJsonObject{{QStringLiteral("joinUrl"),
                              QStringLiteral("https://teams.example/l/meetup-join/1")}});
    return event;
}

const QString kCreate = QStringLiteral("me/calendars/cal/events");
// The last segment must match the id given to eventJson in the Teams test, since re-reads go to
// the created event's own path.
const QString kEvent = QStringLiteral("me/events/new");

} // namespace

// A timed event goes out in UTC unless it is pinned or repeats; then it uses its zone's wall
// clock. An all-day event goes out as midnights labelled UTC, with the days taken from the draft's
// zone and the end on the day after the last one.
TEST(GraphEventCreation, TimesFollowAllDayPinningAndRepeat) {
    struct Case {
        const char* why;
        bool allDay;
        bool pinned;
        bool repeats;
        Date start;
        Date end;
        const char* zoneName;
        QJsonObject expectedStart;
        QJsonObject expectedEnd;
    };
    // Tokyo is nine hours ahead, so its midnight is 15:00 UTC on the day before. Taking the day
    // from the UTC instant would put the all-day starts one day early.
    const auto tokyo = gregorian("Asia/Tokyo");
    // The all-day end is exclusive: a last day of the 3rd gives midnight on the 4th. An end before
    // the start counts as the start day, so a start on the 3rd also gives the 4th. An end at 00:00
    // on the 2nd includes the 2nd and gives the 3rd.
    const Case cases[] = {
        {"timed, neither pinned nor repeating: UTC", false, false, false, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10), "Europe/Prague", timeJson("2024-05-01T09:00:00", "UTC"),
         timeJson("2024-05-01T10:00:00", "UTC")},
        {"timed and pinned: the zone's wall clock", false, true, false, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10), "Europe/Prague", timeJson("2024-05-01T11:00:00", "Europe/Prague"),
         timeJson("2024-05-01T12:00:00", "Europe/Prague")},
        {"timed and repeating: the zone's wall clock", false, false, true, utc(2024, 5, 1, 9),
         utc(2024, 5, 1, 10), "Europe/Prague", timeJson("2024-05-01T11:00:00", "Europe/Prague"),
         timeJson("2024-05-01T12:00:00", "Europe/Prague")},
        {"all-day over three days, far from UTC", true, true, false, wallTime(tokyo, 2024, 5, 1),
         wallTime(tokyo, 2024, 5, 3, 15), "Asia/Tokyo", timeJson("2024-05-01T00:00:00", "UTC"),
         timeJson("2024-05-04T00:00:00", "UTC")},
        {"all-day with its end day before its start day", true, false, false,
         wallTime(tokyo, 2024, 5, 3), wallTime(tokyo, 2024, 5, 1), "Asia/Tokyo",
         timeJson("2024-05-03T00:00:00", "UTC"), timeJson("2024-05-04T00:00:00", "UTC")},
        {"all-day ending on the midnight after its last day counts that day", true, false, false,
         wallTime(tokyo, 2024, 5, 1), wallTime(tokyo, 2024, 5, 2), "Asia/Tokyo",
         timeJson("2024-05-01T00:00:00", "UTC"), timeJson("2024-05-03T00:00:00", "UTC")},
    };
    for (const Case& c : cases) {
        MeetingDraft draft = timedDraft();
        draft.isAllDay = c.allDay;
        draft.pinsTimeZone = c.pinned;
        // Repeating at a fixed UTC time would move the event by an hour on the local clock when
        // summer time starts or ends, so a rule alone is enough to switch to the zone's time.
        if (c.repeats)
            draft.recurrence = EventRecurrence::daily();
        draft.start = c.start;
        draft.end = c.end;
        draft.timeZone = zone(c.zoneName);
        const QJsonObject body = GraphCalendarService::newEvent(draft, 2).toJson();
        EXPECT_EQ(body.value(QStringLiteral("start")).toObject(), c.expectedStart) << c.why;
        EXPECT_EQ(body.value(QStringLiteral("end")).toObject(), c.expectedEnd) << c.why;
        EXPECT_EQ(body.value(QStringLiteral("isAllDay")).toBool(), c.allDay) << c.why;
    }
}

// Offsets are seconds relative to the start, negative when before it, and the first one decides.
// Minutes are rounded with halves up: -89 s is 1.48 and gives 1, -90 s is 1.5 and gives 2. An
// offset after the start becomes 0, and an empty list turns the reminder off.
TEST(GraphEventCreation, ReminderMinutesComeFromTheFirstOffset) {
    struct Case {
        std::vector<double> offsets;
        std::optional<qint64> minutes;
    };
    const Case cases[] = {
        {{-900, -300}, 15}, {{-89}, 1}, {{-90}, 2}, {{300}, 0}, {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        MeetingDraft draft = timedDraft();
        draft.alertOffsets = c.offsets;
        const QJsonObject body = GraphCalendarService::newEvent(draft, 2).toJson();
        EXPECT_EQ(body.value(QStringLiteral("isReminderOn")).toBool(), !c.offsets.empty());
        // With the reminder off the minutes key must be absent, not zero, since zero is a valid
        // reminder at the start.
        EXPECT_EQ(body.contains(QStringLiteral("reminderMinutesBeforeStart")),
                  c.minutes.has_value());
        if (c.minutes) {
            EXPECT_EQ(body.value(QStringLiteral("reminderMinutesBeforeStart")).toInteger(),
                      *c.minutes);
        }
    }
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so both results
    // are pinned: NaN gives 0, and a huge lead time stops at the 32-bit maximum.
    EXPECT_EQ(GraphCalendarService::reminderMinutes(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(GraphCalendarService::reminderMinutes(-1e300),
              std::numeric_limits<std::int32_t>::max());
}

// Notes and link are joined by a blank line. Creation adds the link without looking for it in the
// notes, whereas an update leaves out a link the notes already hold.
TEST(GraphEventCreation, BodyJoinsNotesAndLink) {
    struct Case {
        const char* why;
        std::optional<QString> notes;
        std::optional<QUrl> url;
        std::optional<QString> content;
    };
    const QUrl link(QStringLiteral("https://example.com/doc"));
    const Case cases[] = {
        {"notes and link", QStringLiteral("Agenda"), link,
         QStringLiteral("Agenda\n\nhttps://example.com/doc")},
        {"link alone", std::nullopt, link, QStringLiteral("https://example.com/doc")},
        {"link already in the notes is added again", QStringLiteral("https://example.com/doc"),
         link, QStringLiteral("https://example.com/doc\n\nhttps://example.com/doc")},
        {"empty notes, no link: no body", QString(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        MeetingDraft draft = timedDraft();
        draft.notes = c.notes;
        draft.url = c.url;
        const QJsonObject body = GraphCalendarService::newEvent(draft, 2).toJson();
        // Presence is checked apart from content, because toObject would turn a missing key into
        // an empty object.
        EXPECT_EQ(body.contains(QStringLiteral("body")), c.content.has_value()) << c.why;
        if (c.content) {
            EXPECT_EQ(body.value(QStringLiteral("body")).toObject(),
                      QJsonObject({{QStringLiteral("contentType"), QStringLiteral("text")},
                                   {QStringLiteral("content"), *c.content}}))
                << c.why;
        }
    }
}

TEST(GraphEventCreation, TheBodyCarriesEveryDraftField) {
    MeetingDraft draft = timedDraft();
    draft.location = QString();
    // An invitee listed twice stays twice, as a new event's list isn't merged. Without a name the
    // JSON must lack the name key rather than carry an empty one.
    draft.attendees = {MeetingAttendee{QStringLiteral("Ana"), QStringLiteral("ana@example.com")},
                       MeetingAttendee{std::nullopt, QStringLiteral("bo@example.com")},
                       MeetingAttendee{std::nullopt, QStringLiteral("bo@example.com")}};
    draft.isTeamsMeeting = true;
    draft.availability = EventAvailability::unavailable;
    draft.recurrence = EventRecurrence::weekly();

    const QJsonObject body = GraphCalendarService::newEvent(draft, 2).toJson();

    EXPECT_EQ(body.value(QStringLiteral("subject")).toString(), QStringLiteral("Planning"));
    EXPECT_EQ(body.value(QStringLiteral("location")).toObject(),
              QJsonObject({{QStringLiteral("displayName"), QString()}}));
    const QJsonArray attendees = body.value(QStringLiteral("attendees")).toArray();
    ASSERT_EQ(attendees.size(), 3);
    EXPECT_EQ(
        attendees[1].toObject(),
        QJsonObject({{QStringLiteral("emailAddress"),
                      QJsonObject{{QStringLiteral("address"), QStringLiteral("bo@example.com")}}},
                     {QStringLiteral("type"), QStringLiteral("required")}}));
    EXPECT_TRUE(body.value(QStringLiteral("isOnlineMeeting")).toBool());
    EXPECT_EQ(body.value(QStringLiteral("onlineMeetingProvider")).toString(),
              QStringLiteral("teamsForBusiness"));
    EXPECT_EQ(body.value(QStringLiteral("showAs")).toString(), QStringLiteral("oof"));
    const QJsonObject recurrence = body.value(QStringLiteral("recurrence")).toObject();
    const QJsonObject pattern = recurrence.value(QStringLiteral("pattern")).toObject();
    EXPECT_EQ(pattern.value(QStringLiteral("type")).toString(), QStringLiteral("weekly"));
    EXPECT_EQ(pattern.value(QStringLiteral("firstDayOfWeek")).toString(), QStringLiteral("monday"));
    // The rule was given no weekday, so it takes the one of the start, a Wednesday.
    EXPECT_EQ(pattern.value(QStringLiteral("daysOfWeek")).toArray(),
              QJsonArray({QStringLiteral("wednesday")}));
    EXPECT_EQ(recurrence.value(QStringLiteral("range"))
                  .toObject()
                  .value(QStringLiteral("recurrenceTimeZone"))
                  .toString(),
              QStringLiteral("Europe/Prague"));
}

TEST(GraphEventCreation, ADraftWithoutTeamsIsPostedOnce) {
    GraphServiceFixture fixture;
    fixture.server.reply("POST", kCreate,
                         ScriptedReply::json(eventJson(QStringLiteral("new")), 201));

    // Without Teams there is no join link to wait for, so the POST's answer is final: one request
    // and no sleep.
    const auto outcome =
        waitForOutcome(fixture.service->createEvent(QStringLiteral("cal"), timedDraft()));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->id, QStringLiteral("new"));
    EXPECT_EQ(fixture.server.requests().size(), 1u);
    EXPECT_TRUE(fixture.sleeps.empty());
    EXPECT_EQ(fixture.server.requests().front().json().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Planning"));
}

// The join link may come later than the event. createEvent returns at once if the POST's answer
// has it; otherwise it sleeps 1500 ms per re-read, for at most four re-reads or 6 s of sleep.
// Running out of reads isn't an error: the event exists, so it is returned without a link.
TEST(GraphEventCreation, ATeamsEventIsReadAgainUntilItsJoinLinkArrives) {
    struct Case {
        const char* why;
        int linkOnRead; // 0: in the POST's answer; 5: never
        std::size_t rereads;
    };
    const Case cases[] = {
        {"link in the creation answer", 0, 0},
        {"link on the second re-read", 2, 2},
        {"link never comes", 5, 4},
    };
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        const QJsonObject plain = eventJson(QStringLiteral("new"));
        fixture.server.reply("POST", kCreate,
                             ScriptedReply::json(c.linkOnRead == 0 ? withJoinLink(plain) : plain));
        // Replies for the four reads the service may make. For a link on read 2, reply 1 is plain
        // and 2 to 4 carry it; with 5 none does; with 0 they stay unused.
        for (int read = 1; read <= 4; ++read)
            fixture.server.reply(
                "GET", kEvent,
                ScriptedReply::json(read >= c.linkOnRead ? withJoinLink(plain) : plain));
        MeetingDraft draft = timedDraft();
        draft.isTeamsMeeting = true;

        const auto outcome =
            waitForOutcome(fixture.service->createEvent(QStringLiteral("cal"), draft));

        ASSERT_FALSE(outcome.error) << c.why;
        EXPECT_EQ(outcome.value->joinURL().has_value(), c.linkOnRead <= 4) << c.why;
        const auto rereads = fixture.server.requestsTo("GET", kEvent);
        EXPECT_EQ(rereads.size(), c.rereads) << c.why;
        // One sleep per re-read and no extra one after the last, even when the link never came.
        EXPECT_EQ(fixture.sleeps, std::vector<std::chrono::milliseconds>(c.rereads, 1500ms))
            << c.why;
        // With the link already in the POST's answer there is no re-read, and front() on an empty
        // list would be undefined.
        if (!rereads.empty()) {
            EXPECT_EQ(rereads.front().query(QStringLiteral("$select")),
                      GraphCalendarService::eventFields());
        }
    }
}

// A refusal becomes a GraphCalendarServiceError when the draft asked for Teams and the status is
// 400. The message is the same in all three cases, so neither the text nor the status is enough by
// itself.
TEST(GraphEventCreation, ACalendarRefusingTeamsIsToldApart) {
    struct Case {
        const char* why;
        bool teams;
        int status;
        bool teamsNotAllowed;
    };
    const Case cases[] = {
        {"a Teams draft refused with 400", true, 400, true},
        {"the same refusal without Teams", false, 400, false},
        {"a 403 mentioning the meeting", true, 403, false},
    };
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        fixture.server.reply("POST", kCreate,
                             ScriptedReply::graphError(c.status,
                                                       QStringLiteral("ErrorInvalidRequest"),
                                                       QStringLiteral("OnlineMeeting provider is "
                                                                      "not allowed")));
        MeetingDraft draft = timedDraft();
        draft.isTeamsMeeting = c.teams;

        const auto outcome =
            waitForOutcome(fixture.service->createEvent(QStringLiteral("cal"), draft));

        EXPECT_EQ(holds<GraphCalendarServiceError>(outcome.error), c.teamsNotAllowed) << c.why;
        EXPECT_EQ(holds<GraphClientError>(outcome.error), !c.teamsNotAllowed) << c.why;
    }
}

// Creates a meeting without a calendar event, through its own path and with its own token scope.
// Times go out as UTC text ending in Z, not as pairs of local text and zone.
TEST(GraphEventCreation, AStandAloneMeetingAsksForItsScope) {
    GraphServiceFixture fixture;
    fixture.server.reply(
        "POST", QStringLiteral("me/onlineMeetings"),
        ScriptedReply::json(QJsonObject{
            {QStringLiteral("joinWebUrl"), QStringLiteral("https://teams.example/j")}}));

    const auto outcome = waitForOutcome(fixture.service->createOnlineMeeting(
        QStringLiteral("Sync"), utc(2024, 5, 1, 9, 0, 0), utc(2024, 5, 1, 9, 30)));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(*outcome.value, QUrl(QStringLiteral("https://teams.example/j")));
    EXPECT_EQ(fixture.tokens->calls.front().requiredScopes,
              QStringList{QStringLiteral("OnlineMeetings.ReadWrite")});
    EXPECT_EQ(
        fixture.server.requests().front().json(),
        QJsonObject({{QStringLiteral("subject"), QStringLiteral("Sync")},
                     {QStringLiteral("startDateTime"), QStringLiteral("2024-05-01T09:00:00Z")},
                     {QStringLiteral("endDateTime"), QStringLiteral("2024-05-01T09:30:00Z")}}));

    // A second fixture keeps the requests above out of this part. An answer without joinWebUrl is
    // still a success, and its value is an empty optional.
    GraphServiceFixture bare;
    bare.server.reply("POST", QStringLiteral("me/onlineMeetings"),
                      ScriptedReply::json(QJsonObject{}));
    const auto without = waitForOutcome(bare.service->createOnlineMeeting(
        QStringLiteral("Sync"), utc(2024, 5, 1, 9), utc(2024, 5, 1, 10)));
    ASSERT_FALSE(without.error);
    EXPECT_FALSE(*without.value);
}

// Three statuses map to Graph's action names. Pending and unknown are no answer, so the call
// succeeds without sending a request.
TEST(GraphEventCreation, AnswersPostTheActionOrNothing) {
    struct Case {
        EventStatus status;
        const char* action; // nullptr: nothing is sent
    };
    const Case cases[] = {{EventStatus::accepted, "accept"},
                          {EventStatus::maybe, "tentativelyAccept"},
                          {EventStatus::declined, "decline"},
                          {EventStatus::pending, nullptr},
                          {EventStatus::unknown, nullptr}};
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        // The slash in the id must be percent-encoded, or a/b would split into two path segments
        // and address something else.
        const QString path =
            QStringLiteral("me/events/a%2Fb/") + QLatin1String(c.action ? c.action : "");
        fixture.server.reply("POST", path, ScriptedReply::empty(202));

        const auto outcome =
            waitForOutcome(fixture.service->respond(QStringLiteral("a/b"), c.status));

        ASSERT_FALSE(outcome.error);
        if (!c.action) {
            EXPECT_TRUE(fixture.server.requests().empty());
            continue;
        }
        ASSERT_EQ(fixture.server.requests().size(), 1u);
        EXPECT_EQ(fixture.server.requests().front().path, path);
        EXPECT_EQ(fixture.server.requests().front().json(),
                  QJsonObject({{QStringLiteral("sendResponse"), true}}));
    }
}
