/*
 * These tests cover the steps that turn calendar events into notification requests and read data
 * back out of them. Planning filters the events, drops repeated occurrences and sorts the rest by
 * fire date, one minute before the start. A plan then becomes a request whose user info carries
 * the link and the calendar id as text. The readers at the end take those texts back and ignore
 * values of the wrong kind. The current time and the horizon are passed in, while the language
 * comes from the process environment.
 */
#include "Tivani/MeetingNotifications/MeetingNotification.h"

#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using orvo::app::MeetingNotification;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::platform::Date;
using orvo::test::teamsMeeting;

const Date kNow = Date::fromSecondsSince1970(1'800'000'000);
constexpr double kDay = 86'400;

TEST(MeetingNotification, PlansOnlyTimedTeamsMeetingsOfMicrosoftCalendarsTheUserDidNotDecline) {
    struct Case {
        const char* what;
        // Each change edits a fresh copy of a meeting that would be planned, so the outcome can be
        // tied to that change alone.
        std::function<void(EventModel&)> change;
        bool planned;
    } cases[] = {
        {"an accepted Teams meeting", [](EventModel&) {}, true},
        {"an unanswered meeting",
         [](EventModel& e) { e.type = EventType::event(EventStatus::pending); }, true},
        {"a tentative meeting",
         [](EventModel& e) { e.type = EventType::event(EventStatus::maybe); }, true},
        {"an answer not known",
         [](EventModel& e) { e.type = EventType::event(EventStatus::unknown); }, true},
        {"a declined meeting",
         [](EventModel& e) { e.type = EventType::event(EventStatus::declined); }, false},
        {"a reminder", [](EventModel& e) { e.type = EventType::reminder(false); }, false},
        {"a birthday", [](EventModel& e) { e.type = EventType::birthday(); }, false},
        {"an all-day event", [](EventModel& e) { e.isAllDay = true; }, false},
        {"an event of the system calendars with a Teams link",
         [](EventModel& e) { e.id = QStringLiteral("local-1"); }, false},
        {"no meeting link", [](EventModel& e) { e.url.reset(); }, false},
        {"the Teams link in the notes",
         [](EventModel& e) {
             // The notes are searched when the event has no link of its own.
             e.url.reset();
             e.notes = QStringLiteral("Join: ") + orvo::test::kTeamsLink.toString();
         },
         true},
        {"a Zoom link as the event's link, Teams only in the notes",
         [](EventModel& e) {
             // The event's own link takes precedence, so a Teams link in the notes does not rescue
             // a Zoom meeting.
             e.url = orvo::test::kZoomLink;
             e.notes = orvo::test::kTeamsLink.toString();
         },
         false},
        {"the Teams application's own link",
         [](EventModel& e) {
             e.url = QUrl(QStringLiteral("msteams:/l/meetup-join/19%3ameeting_a/0"));
         },
         true},
    };
    for (const Case& c : cases) {
        // Starting in 600 seconds puts the meeting well inside the time window. The id "local-1"
        // is refused although nothing else differs, so the id tells where an event comes from.
        EventModel event = teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(600));
        c.change(event);
        EXPECT_EQ(MeetingNotification::plan({event}, kNow, kDay).size(), c.planned ? 1u : 0u)
            << c.what;
    }
}

TEST(MeetingNotification, PlansFromTheMinuteBeforeStartUpToTheHorizon) {
    struct Case {
        double startsIn;
        bool planned;
    } cases[] = {
        {-10, false},      // running
        {60, false},       // fires exactly now
        {61, true},        // fires one second from now
        {kDay, true},      // exactly at the horizon
        {kDay + 1, false}, // one second past it
    };
    // The fire date must lie strictly after now: a start in 60 seconds would fire at 0 and is left
    // out, one in 61 fires at 1. The horizon limits the start, not the fire date: a start at kDay
    // + 1 would fire at kDay - 59, inside the horizon, and is still refused.
    for (const Case& c : cases) {
        const auto plans = MeetingNotification::plan(
            {teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(c.startsIn))}, kNow, kDay);
        // This has to be an assertion that stops the test, because front() on an empty list is
        // undefined.
        ASSERT_EQ(plans.size(), c.planned ? 1u : 0u) << c.startsIn;
        if (c.planned) {
            EXPECT_EQ(plans.front().fireDate, kNow.addingSeconds(c.startsIn - 60)) << c.startsIn;
        }
    }
}

TEST(MeetingNotification, APlanCarriesTheEventAndSortsByFireDateKeepingTies) {
    EventModel later =
        teamsMeeting(QStringLiteral("ms:L"), kNow.addingSeconds(900), QStringLiteral("ms:cal-2"));
    EventModel first = teamsMeeting(QStringLiteral("ms:F"), kNow.addingSeconds(300));
    // Both this and the first event fire at 840 seconds, so their order in the input has to
    // decide.
    EventModel tie = teamsMeeting(QStringLiteral("ms:T"), kNow.addingSeconds(900));
    // An empty title must neither drop the plan nor be replaced by another text.
    first.title.clear();

    const auto plans = MeetingNotification::plan({later, first, tie}, kNow, kDay);

    ASSERT_EQ(plans.size(), 3u);
    // The start at 300 seconds less one minute gives 240.
    EXPECT_EQ(plans[0], (MeetingNotification::Planned{
                            MeetingNotification::identifier(first), kNow.addingSeconds(240),
                            QString(), orvo::test::kTeamsLink, QStringLiteral("ms:cal-1")}));
    EXPECT_EQ(plans[1].identifier, MeetingNotification::identifier(later));
    EXPECT_EQ(plans[1].calendarId, QStringLiteral("ms:cal-2"));
    EXPECT_EQ(plans[2].identifier, MeetingNotification::identifier(tie));
}

TEST(MeetingNotification, TheSameOccurrenceTwiceIsPlannedOnceForTheFirst) {
    // The fractions .2 and .7 fall within the same whole second, so both events get one identifier
    // and the first in the input wins.
    EventModel one = teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(600.2));
    EventModel sameSecond = teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(600.7));
    sameSecond.title = QStringLiteral("the copy");
    // The same event id at another start is an occurrence of its own and keeps its own plan.
    EventModel moved = teamsMeeting(QStringLiteral("ms:A"), kNow.addingSeconds(1200));

    const auto plans = MeetingNotification::plan({one, sameSecond, moved}, kNow, kDay);

    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].title, one.title);
    EXPECT_NE(plans[0].identifier, plans[1].identifier);
    EXPECT_TRUE(MeetingNotification::plan({}, kNow, kDay).empty());
}

TEST(MeetingNotification, TheIdentifierIsTheHashOfIdAndWholeStartSeconds) {
    // Digests computed apart from the code under test (sha256sum of the texts).
    struct Case {
        double start;
        // Used only in failure messages; the test compares the digest.
        const char* hashedText;
        const char* digestStart;
    } cases[] = {
        {12, "ms:A|12", "e692a371ca59875ca54652df"},
        {12.9, "ms:A|12", "e692a371ca59875ca54652df"},
        {-1.5, "ms:A|-1", "99485dc4ebb6a090be6c4f44"},
    };
    // The fraction is cut toward zero, not rounded down: 12.9 becomes 12, and -1.5 becomes -1
    // where rounding down would give -2.
    for (const Case& c : cases) {
        EventModel event =
            teamsMeeting(QStringLiteral("ms:A"), Date::fromSecondsSince1970(c.start));
        const QString id = MeetingNotification::identifier(event);
        EXPECT_EQ(id, QStringLiteral("orvo.meeting.") + QLatin1String(c.digestStart))
            << c.hashedText;
        // The prefix has 13 characters and is followed by the first 24 hex digits of the digest.
        EXPECT_EQ(id.size(), 37) << c.hashedText;
    }
    // Half a second before 1970 is cut toward zero: the same as 0.
    EventModel justBefore = teamsMeeting(QStringLiteral("ms:A"), Date::fromSecondsSince1970(-0.5));
    EventModel epoch = teamsMeeting(QStringLiteral("ms:A"), Date::fromSecondsSince1970(0));
    EXPECT_EQ(MeetingNotification::identifier(justBefore), MeetingNotification::identifier(epoch));
}

TEST(MeetingNotification, TheRequestSpeaksTheUsersLanguage) {
    struct Case {
        const char* language;
        QString body;
    } cases[] = {
        {"pt_BR.UTF-8", QStringLiteral("Começa em 1 min · Microsoft Teams")},
        {"en_US.UTF-8", QStringLiteral("Starts in 1 min · Microsoft Teams")},
        {"cs_CZ.UTF-8", QStringLiteral("Starts in 1 min · Microsoft Teams")},
    };
    const MeetingNotification::Planned plan{QStringLiteral("orvo.meeting.x"), kNow, QString(),
                                            orvo::test::kTeamsLink, QStringLiteral("ms:cal-1")};
    // The language is looked up when the request is built, so three languages can follow each
    // other in one process. Czech has no text of its own and gets the English one.
    for (const Case& c : cases) {
        // The first three variables take precedence over LANG, so a value left over from the
        // machine running the test would hide the case.
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", c.language}};
        const auto request = MeetingNotification::request(plan);
        EXPECT_EQ(request.content.body, c.body) << c.language;
        EXPECT_EQ(request.identifier, plan.identifier);
        EXPECT_EQ(request.deliveryDate, std::optional(kNow));
        EXPECT_EQ(request.content.title, QString());
        EXPECT_EQ(request.content.categoryIdentifier, QStringLiteral("orvo.meeting"));
        EXPECT_TRUE(request.content.playsSound);
        EXPECT_TRUE(request.content.subtitle.isEmpty());
        // Comparing the whole map also fails on an extra entry, not just on a wrong one.
        EXPECT_EQ(request.content.userInfo,
                  (QVariantMap{{QStringLiteral("joinURL"),
                                orvo::test::kTeamsLink.toString(QUrl::FullyEncoded)},
                               {QStringLiteral("calendarId"), QStringLiteral("ms:cal-1")}}));
    }
}

TEST(MeetingNotification, ALongTitleIsCutAtAWholeCharacter) {
    // Each family emoji is one character of several UTF-16 units.
    const QString family = QStringLiteral("👨‍👩‍👧");
    MeetingNotification::Planned plan{QStringLiteral("orvo.meeting.x"), kNow, QString(),
                                      orvo::test::kTeamsLink, QStringLiteral("ms:cal-1")};
    // One family is three emoji of two units each plus two joiners, 8 units in all. The limit
    // counts characters, so 200 families or 1600 units remain; a limit of 200 units would leave
    // only 25.
    plan.title = family.repeated(201);
    EXPECT_EQ(MeetingNotification::request(plan).content.title, family.repeated(200));
    // Exactly at the limit nothing is cut.
    plan.title = family.repeated(200);
    EXPECT_EQ(MeetingNotification::request(plan).content.title, plan.title);
    // Markup characters pass through unchanged, so the request holds the title as plain text and
    // whoever displays it must treat it so.
    plan.title = QStringLiteral("<b>Plan</b> & review");
    EXPECT_EQ(MeetingNotification::request(plan).content.title, plan.title);
}

TEST(MeetingNotification, ReadsBackOnlyUsableTexts) {
    auto requestWith = [](QString id, QVariantMap userInfo) {
        orvo::platform::NotificationRequest request;
        request.identifier = std::move(id);
        request.content.userInfo = std::move(userInfo);
        return request;
    };
    // Requests without a usable calendar id are left out of the map, not entered with an empty
    // one. A number has to be refused by type, since QVariant would turn 4 into the text "4".
    const auto calendars = MeetingNotification::calendars(
        {requestWith(QStringLiteral("a"), {{QStringLiteral("calendarId"), QStringLiteral("ms:c")}}),
         requestWith(QStringLiteral("empty"), {{QStringLiteral("calendarId"), QString()}}),
         requestWith(QStringLiteral("number"), {{QStringLiteral("calendarId"), 4}}),
         requestWith(QStringLiteral("other feature"), {})});
    EXPECT_EQ(calendars, (QHash<QString, QString>{{QStringLiteral("a"), QStringLiteral("ms:c")}}));

    EXPECT_EQ(MeetingNotification::joinURL({{QStringLiteral("joinURL"),
                                             orvo::test::kTeamsLink.toString(QUrl::FullyEncoded)}}),
              std::optional(orvo::test::kTeamsLink));
    // As with the calendar id, 42 would convert to a text, so the type has to be checked first.
    EXPECT_EQ(MeetingNotification::joinURL({{QStringLiteral("joinURL"), 42}}), std::nullopt);
    EXPECT_EQ(MeetingNotification::joinURL({}), std::nullopt);
    // This is a text, but its IPv6 bracket is never closed, so QUrl finds it invalid.
    EXPECT_EQ(
        MeetingNotification::joinURL({{QStringLiteral("joinURL"), QStringLiteral("http://[::1")}}),
        std::nullopt);
}

} // namespace
