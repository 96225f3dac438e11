/*
 * Checks the values that events are made of: status order, event type, time zone choice, progress,
 * equality, identifiers, availability and hashing. The event tests take a sample event and change
 * what a case is about; progress is also given a fixed clock, so the result does not depend on
 * when the test runs. Participants and coordinates have equality and hash checked together, since
 * hash containers need equal values to hash alike.
 */
#include "RoridoDizi/Events/EventModel.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <unordered_set>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::FixedDateProvider;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

const Calendar prague = gregorian("Europe/Prague", "cs_CZ");

// Zone, tags, offsets and ms: ids are filled in because later tests read, alter or clear them. It
// has no participants, so it is not a meeting until a test adds one.
EventModel sampleEvent() {
    EventModel event;
    event.id = QStringLiteral("ms:E1");
    event.externalId = QStringLiteral("X1");
    event.start = wallTime(prague, 2026, 3, 10, 9);
    event.end = wallTime(prague, 2026, 3, 10, 10);
    event.title = QStringLiteral("Planning");
    event.type = EventType::event(EventStatus::accepted);
    event.calendar = CalendarModel{QStringLiteral("ms:C1"),
                                   {QStringLiteral("Work"), std::nullopt},
                                   QStringLiteral("Calendar"),
                                   CalendarColor::systemBlue,
                                   false,
                                   true};
    event.tags = {QStringLiteral("a"), QStringLiteral("b")};
    event.alertOffsets = {-900, -60};
    event.timeZone = zone("Europe/Prague");
    return event;
}

// The input starts out of order so that the sort has work to do. The checks after it pin > and <=,
// which std::sort does not use.
TEST(EventStatus, SortsByRankWithDeclinedBeforePending) {
    std::vector<EventStatus> statuses = {EventStatus::unknown, EventStatus::pending,
                                         EventStatus::declined, EventStatus::maybe,
                                         EventStatus::accepted};
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<EventStatus>{EventStatus::accepted, EventStatus::maybe,
                                                  EventStatus::declined, EventStatus::pending,
                                                  EventStatus::unknown}));
    EXPECT_TRUE(EventStatus::declined < EventStatus::pending);
    EXPECT_TRUE(EventStatus::pending > EventStatus::declined);
    EXPECT_TRUE(EventStatus::maybe <= EventStatus::maybe);
}

// status() carries an answer for events alone; a reminder gives unknown even when it is completed,
// and so does a birthday.
TEST(EventType, StatusIsTheEventsAnswerAndUnknownOtherwise) {
    struct Case {
        const char* what;
        EventType type;
        EventStatus status;
    } cases[] = {
        {"declined event", EventType::event(EventStatus::declined), EventStatus::declined},
        {"completed reminder", EventType::reminder(true), EventStatus::unknown},
        {"birthday", EventType::birthday(), EventStatus::unknown},
    };
    for (const auto& c : cases) {
        EventModel event = sampleEvent();
        event.type = c.type;
        EXPECT_EQ(event.status(), c.status) << c.what;
    }
    EXPECT_EQ(EventType::reminder(true), EventType::reminder(true));
    EXPECT_NE(EventType::reminder(true), EventType::reminder(false));
    EXPECT_NE(EventType::event(EventStatus::accepted), EventType::event(EventStatus::maybe));
    // Both sides report unknown as their status, so equality has to look at the kind as well.
    EXPECT_NE(EventType::event(EventStatus::unknown), EventType::birthday());
    EXPECT_TRUE(EventType::birthday().isBirthday());
    EXPECT_FALSE(EventType::reminder(false).isEvent());
}

// An empty result stands for the user's own zone. Forcing and having participants each lead to it;
// otherwise the event's zone is used, and a floating event, which has none, gives an empty result
// again.
TEST(EventModel, DurationTimeZoneIsLocalForMeetingsAndWhenForced) {
    const Participant someone{QStringLiteral("Ana"), EventStatus::accepted, false, false,
                              std::nullopt};
    struct Case {
        const char* what;
        bool forceLocal;
        bool withParticipant;
        bool withOwnZone;
        bool expectsOwnZone;
    } cases[] = {
        {"forced", true, false, true, false},
        {"a meeting, even with its own zone", false, true, true, false},
        {"no participants: the event's zone", false, false, true, true},
        {"no participants, floating", false, false, false, false},
    };
    for (const auto& c : cases) {
        EventModel event = sampleEvent();
        if (c.withParticipant)
            event.participants = {someone};
        if (!c.withOwnZone)
            event.timeZone.reset();
        EXPECT_EQ(event.durationTimeZone(c.forceLocal),
                  c.expectsOwnZone ? std::optional(zone("Europe/Prague")) : std::nullopt)
            << c.what;
    }
    EventModel meeting = sampleEvent();
    EXPECT_FALSE(meeting.isMeeting());
    meeting.participants = {someone};
    EXPECT_TRUE(meeting.isMeeting());
}

// UTC and its aliases say how an instant was stored, not where the event takes place, so
// ownTimeZone is empty for them. The choice does not follow the offset: Africa/Abidjan is at UTC+0
// all year, yet counts as a zone of its own.
TEST(EventModel, TimesKeptInUtcAreToldInTheUsersZoneAndRealZonesKeepTheirOwn) {
    struct Case {
        const char* zone; // nullptr: floating
        bool isOwn;
    } cases[] = {
        {"UTC", false},         {"Etc/UTC", false},       {"Zulu", false},
        {"GMT", false},         {"Etc/Greenwich", false}, {"America/Sao_Paulo", true},
        {"Asia/Kolkata", true}, {"Europe/London", true},  {"Africa/Abidjan", true},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EventModel event = sampleEvent();
        event.timeZone = c.zone ? std::optional(zone(c.zone)) : std::nullopt;
        const auto expected = c.isOwn ? event.timeZone : std::nullopt;
        const char* what = c.zone ? c.zone : "floating";
        EXPECT_EQ(event.ownTimeZone(), expected) << what;
        EXPECT_EQ(event.durationTimeZone(false), expected) << what;
        EXPECT_EQ(event.durationTimeZone(true), std::nullopt) << what;
    }
}

TEST(EventModel, InProgressFromTheStartSecondUntilTheEndSecond) {
    EventModel event = sampleEvent();
    event.start = utc(2026, 3, 10, 9).addingSeconds(0.7);
    event.end = utc(2026, 3, 10, 10).addingSeconds(0.2);
    struct Case {
        const char* what;
        Date now;
        bool inProgress;
    } cases[] = {
        {"a second before", utc(2026, 3, 10, 8, 59, 59).addingSeconds(0.9), false},
        {"same second as start, before it", utc(2026, 3, 10, 9).addingSeconds(0.1), true},
        {"exactly at start", event.start, true},
        {"in between", utc(2026, 3, 10, 9, 30), true},
        {"same second as end, before it", utc(2026, 3, 10, 10).addingSeconds(0.1), false},
        {"exactly at end", event.end, false},
        {"a second before the end", utc(2026, 3, 10, 9, 59, 59).addingSeconds(0.5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(event.isInProgress(FixedDateProvider(prague, c.now)), c.inProgress) << c.what;
}

TEST(EventModel, EqualOnlyWhenEveryFieldIsEqual) {
    const EventModel event = sampleEvent();
    EXPECT_EQ(event, sampleEvent());
    EventModel changed = event;
    // Alters the last list element, which a comparison of lengths or first elements would miss.
    // The copy is reset before the next change, so a difference comes from a single field.
    changed.alertOffsets.back() = -120;
    EXPECT_NE(event, changed);
    changed = event;
    changed.tags.append(QStringLiteral("c"));
    EXPECT_NE(event, changed);
    changed = event;
    // The colour sits inside the nested calendar, so event equality has to reach into that model
    // too.
    changed.calendar.colorValue = CalendarColor::fallback;
    EXPECT_NE(event, changed);
    changed = event;
    changed.recurrence = EventRecurrence::daily();
    EXPECT_NE(event, changed);
    changed = event;
    changed.url = QUrl(QStringLiteral("https://example.com"));
    EXPECT_NE(event, changed);
}

// The ms: prefix selects the Microsoft source and is cut off, leaving E1 and C1 as the bare ids.
TEST(EventModel, IdentifiersAreParsedFromTheAppIds) {
    const EventModel event = sampleEvent();
    EXPECT_EQ(event.eventID(), (EventID{CalendarSourceKind::microsoft, QStringLiteral("E1")}));
    EXPECT_EQ(event.calendarID(), CalendarID::microsoft(QStringLiteral("C1")));
}

// Store values 0 to 3 map to an availability; their neighbours -1 and 4 give an empty result, not
// a default.
TEST(EventAvailability, RawAndStoreValues) {
    struct Case {
        int storeValue;
        std::optional<EventAvailability> availability;
    } cases[] = {
        {-1, std::nullopt},
        {0, EventAvailability::busy},
        {1, EventAvailability::free},
        {2, EventAvailability::tentative},
        {3, EventAvailability::unavailable},
        {4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventAvailabilityFromEventKit(c.storeValue), c.availability) << c.storeValue;
    // Runs both mappings there and back for the listed values, so a new availability in that list
    // needs its own raw text and store number.
    for (auto availability : kAllEventAvailabilities) {
        EXPECT_EQ(eventAvailabilityFromRaw(rawValue(availability)), availability);
        EXPECT_EQ(eventAvailabilityFromEventKit(eventKitValue(availability)), availability);
    }
    EXPECT_EQ(rawValue(EventAvailability::unavailable), QStringLiteral("unavailable"));
    EXPECT_EQ(eventAvailabilityFromRaw(QStringLiteral("Busy")), std::nullopt);
    EXPECT_EQ(eventAvailabilityFromRaw(QStringLiteral("oof")), std::nullopt);
}

TEST(Participant, EqualParticipantsHashAlikeAndEmailPresenceCounts) {
    const Participant a{QStringLiteral("Ana"), EventStatus::accepted, true, false,
                        QStringLiteral("ana@example.com")};
    Participant b = a;
    EXPECT_EQ(std::hash<Participant>{}(a), std::hash<Participant>{}(b));
    b.email = std::nullopt;
    Participant c = a;
    c.email = QString();
    Participant d = a;
    d.status = EventStatus::declined;
    // The second a is a duplicate, so five entries leave four. An absent email and one that is
    // present but empty count as different values.
    const std::unordered_set<Participant> set{a, b, c, d, a};
    EXPECT_EQ(set.size(), 4u);
    // QSet finds its hash through qHash and std::unordered_set through std::hash, so the two sizes
    // test separate functions.
    EXPECT_EQ(QSet<Participant>({a, b, c, d, a}).size(), 4);
}

// 0.0 == -0.0 holds although the bits differ, so a hash over the raw bits would give equal
// coordinates different hashes.
TEST(Coordinates, SignedZerosAreEqualAndHashAlike) {
    const Coordinates positive{0.0, 14.42};
    const Coordinates negative{-0.0, 14.42};
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(std::hash<Coordinates>{}(positive), std::hash<Coordinates>{}(negative));
    // Swapping the two numbers has to change the hash; combining them with a plain XOR would give
    // both pairs the same one.
    EXPECT_NE(std::hash<Coordinates>{}(Coordinates{50.08, 14.42}),
              std::hash<Coordinates>{}(Coordinates{14.42, 50.08}));
}

} // namespace
