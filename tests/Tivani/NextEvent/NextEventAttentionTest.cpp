/*
 * Checks what draws the eye to the next event: its countdown text, the background that blinks or
 * tints, the shortened title and the chimes. Each test places "now" at a chosen distance from an
 * event and passes it in, so no clock runs. The countdown, background and title functions are
 * called without a tracker, while ChimeTracker remembers earlier ticks, so its tests feed one
 * tracker a sequence of times.
 */
#include "Tivani/NextEvent/NextEventAttention.h"

#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::CalendarColor;
using orvo::core::EventStatus;
using orvo::platform::Date;
using orvo::test::meeting;
using orvo::test::noon;

namespace {

// Wraps one event as a group of itself and works out the progress flag from now. An event counts
// as in progress from the exact second of its start; its end is not looked at.
NextEvent nextOf(const orvo::core::EventModel& event, Date now) {
    return NextEvent{event, {event}, now >= event.start};
}

// Offsets are in seconds because the cases turn on parts of a minute; negative ones lie in the
// past.
struct CountdownCase {
    const char* name;
    NextEventType type;
    double startSeconds; // from now
    double endSeconds;
    QString expected;
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ReadsAsTheUnitsAllow) {
    const auto& c = GetParam();
    auto event = meeting(QStringLiteral("a"), 0, 0);
    // The times from meeting() are placeholders, overwritten here with offsets in seconds.
    event.start = noon.addingSeconds(c.startSeconds);
    event.end = noon.addingSeconds(c.endSeconds);
    if (c.type == NextEventType::reminder)
        event.type = orvo::core::EventType::reminder(false);
    const auto calendar = orvo::test::usCalendar();
    auto formatter = NextEventAttention::makeCountdownFormatter(calendar);
    EXPECT_EQ(NextEventAttention::countdown(nextOf(event, noon), c.type, noon, calendar, formatter),
              c.expected);
}

// 250 seconds are 4 minutes 10 seconds and read as 5m, so a part minute is rounded up. 45 seconds
// already read as a minute while 30 are shown in seconds. 27 hours read as 1d, with the other 3
// hours dropped. Once started, the distance is taken to the end: 80 minutes give 1h 20m left. A
// reminder has no length, so it counts up from its due time.
INSTANTIATE_TEST_SUITE_P(
    NextEventAttention, Countdown,
    ::testing::Values(CountdownCase{"partMinuteCountsWhole", NextEventType::event, 250, 3600,
                                    QStringLiteral("in 5m")},
                      CountdownCase{"fortyFiveSecondsIsAMinute", NextEventType::event, 45, 3600,
                                    QStringLiteral("in 1m")},
                      CountdownCase{"thirtySecondsInSeconds", NextEventType::event, 30, 3600,
                                    QStringLiteral("in 30s")},
                      CountdownCase{"dayAndHoursInDays", NextEventType::event, 27 * 3600, 28 * 3600,
                                    QStringLiteral("in 1d")},
                      CountdownCase{"inProgressCountsToTheEnd", NextEventType::event, -600, 80 * 60,
                                    QStringLiteral("1h 20m left")},
                      CountdownCase{"overdueReminderInDays", NextEventType::reminder,
                                    -(2 * 86400 + 3 * 3600), -(2 * 86400 + 3 * 3600),
                                    QStringLiteral("2d ago")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A countdown in days counts the user's calendar days: from Friday 06:00, a reminder of
// Wednesday 10:00 is two days ago and an event on Sunday 10:00 is in two days, though fewer
// than 48 hours lie between.
TEST(NextEventAttention, CountdownInDaysCountsCalendarDays) {
    // The first case is the telling one: 44 hours hold one full day and 20 hours, so dividing by
    // 24 hours would give 1d. The dates, the 16th and the 18th, are two apart, which gives 2d.
    struct Case {
        const char* name;
        NextEventType type;
        Date start;
        QString expected;
    } cases[] = {
        {"reminder forty-four hours overdue", NextEventType::reminder,
         orvo::test::utc(2026, 12, 16, 9), QStringLiteral("2d ago")},
        {"event fifty-two hours ahead", NextEventType::event, orvo::test::utc(2026, 12, 20, 9),
         QStringLiteral("in 2d")},
        {"event twenty-eight hours ahead", NextEventType::event, orvo::test::utc(2026, 12, 19, 9),
         QStringLiteral("in 1d")},
    };
    // Prague is one hour ahead of UTC in December, so 09:00 UTC in the cases is 10:00 there. The
    // countdown and its formatter must get the same calendar, or days would be counted in another
    // zone.
    const auto prague = orvo::test::gregorian("Europe/Prague");
    const Date now = orvo::test::utc(2026, 12, 18, 5); // Friday 06:00
    for (const auto& c : cases) {
        // Adds the case's name to a failure, since all cases share one loop.
        SCOPED_TRACE(c.name);
        auto event = meeting(QStringLiteral("a"), 0, 0);
        event.start = c.start;
        event.end = c.start;
        if (c.type == NextEventType::reminder)
            event.type = orvo::core::EventType::reminder(false);
        auto formatter = NextEventAttention::makeCountdownFormatter(prague);
        EXPECT_EQ(NextEventAttention::countdown(nextOf(event, now), c.type, now, prague, formatter),
                  c.expected);
    }
}

// The distance is in seconds before the start; red tells whether the background is expected to be
// systemRed or clear.
struct FlashCase {
    const char* name;
    double secondsBefore;
    bool attention;
    bool red;
};

class Flashing : public ::testing::TestWithParam<FlashCase> {};

TEST_P(Flashing, BlinksOnTheSecondsBeforeTheStart) {
    const auto& c = GetParam();
    // The start is 13:00:00, a whole minute, so the second on the clock follows from the distance:
    // 24 seconds before is 12:59:36.
    const auto event = meeting(QStringLiteral("a"), 60, 90);
    const Date now = event.start.addingSeconds(-c.secondsBefore);
    // The first option stays on; the second is the attention setting that the cases vary.
    const auto color = NextEventAttention::background(
        nextOf(event, now), now, orvo::test::usCalendar(), {true, c.attention});
    EXPECT_EQ(color, c.red ? CalendarColor::systemRed : CalendarColor::clear);
}

// In the last 30 seconds the colour alternates: 25 before is clear, 24 is red. Further out, 3
// minutes 55 seconds before is 12:56:05, which is red with the attention setting and clear without
// it, and five seconds later, at 12:56:10, it is clear again. At 20 minutes 55 seconds the clock
// also shows :05, but the start is too far off to blink.
INSTANTIATE_TEST_SUITE_P(
    NextEventAttention, Flashing,
    ::testing::Values(FlashCase{"oddSecondInTheLast30", 25, true, false},
                      FlashCase{"evenSecondInTheLast30", 24, true, true},
                      FlashCase{"topOfMinuteWithAttention", 3 * 60 + 55, true, true},
                      FlashCase{"topOfMinuteWithoutAttention", 3 * 60 + 55, false, false},
                      FlashCase{"afterTheTopOfMinute", 3 * 60 + 50, true, false},
                      FlashCase{"farAway", 20 * 60 + 55, true, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NextEventAttention, PendingNeverFlashesAndInProgressIsTinted) {
    const auto calendar = orvo::test::usCalendar();
    const auto pending = meeting(QStringLiteral("p"), 1, 30, EventStatus::pending);
    // The same 24 seconds at which an accepted event turns red, so the clear background comes from
    // the pending status alone.
    const Date now = pending.start.addingSeconds(-24);
    EXPECT_EQ(NextEventAttention::background(nextOf(pending, now), now, calendar, {true, true}),
              CalendarColor::clear);
    const auto running = meeting(QStringLiteral("r"), -5, 30);
    const auto tint = NextEventAttention::background(nextOf(running, noon), noon, calendar, {});
    // The components are optional, so their presence is asserted before they are read. The tint is
    // seen at 30 percent opacity with default options.
    ASSERT_TRUE(tint.srgbComponents());
    EXPECT_DOUBLE_EQ(tint.srgbComponents()->alpha, 0.3);
}

// The limit counts characters as a reader sees them, not UTF-16 units, and does not include the
// full stop added after a cut.
struct CutCase {
    const char* name;
    QString title;
    int limit;
    QString expected;
};

class TitleCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TitleCut, CutsUserPerceivedCharacters) {
    EXPECT_EQ(NextEventAttention::cutTitle(GetParam().title, GetParam().limit),
              GetParam().expected);
}

// The 18th character of the first title is the space after the colon; it is trimmed before the
// full stop is added. A title of exactly 18 is not cut and gets no full stop. Each flag is two
// code points and four UTF-16 units, so a limit of 2 keeps both flags whole. When nothing but
// spaces is left, the result is empty rather than a lone full stop.
INSTANTIATE_TEST_SUITE_P(
    NextEventAttention, TitleCut,
    ::testing::Values(
        CutCase{"spaceAtTheCutIsTrimmed", QStringLiteral("Quarterly review: budget and hiring"), 18,
                QStringLiteral("Quarterly review:.")},
        CutCase{"exactLengthStaysWhole", QStringLiteral("Quarterly review!!"), 18,
                QStringLiteral("Quarterly review!!")},
        CutCase{"notchLength", QStringLiteral("Quarterly review"), 6, QStringLiteral("Quarte.")},
        CutCase{"zeroHidesTheTitle", QStringLiteral("Standup"), 0, QString()},
        CutCase{"negativeCountsAsZero", QStringLiteral("Standup"), -4, QString()},
        CutCase{"flagIsOneCharacter", QStringLiteral("🇧🇷🇧🇷 trip"), 2, QStringLiteral("🇧🇷🇧🇷.")},
        CutCase{"onlySpacesBeforeTheCut", QStringLiteral("   x"), 2, QString()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ChimeTracker, ChimesAtFiveMinutesAndThirtySecondsOnce) {
    const auto calendar = orvo::test::usCalendar();
    const auto event = meeting(QStringLiteral("a"), 10, 40);
    ChimeTracker tracker;
    std::vector<int> chimedAt;
    // Ticks once a second from six minutes before the start to the start itself, with one tracker
    // throughout. Exactly 300 and 30 must be collected; a tracker that forgot its chimes could add
    // 299 or 29.
    for (int before = 6 * 60; before >= 0; --before) {
        const Date now = event.start.addingSeconds(-before);
        if (tracker.tick(nextOf(event, now), now, calendar, {true, true}))
            chimedAt.push_back(before);
    }
    EXPECT_EQ(chimedAt, (std::vector<int>{300, 30}));
}

TEST(ChimeTracker, ASkippedTickStillChimesAFewSecondsLate) {
    const auto calendar = orvo::test::usCalendar();
    const auto event = meeting(QStringLiteral("a"), 10, 40);
    ChimeTracker tracker;
    const auto tickAt = [&](double before) {
        const Date now = event.start.addingSeconds(-before);
        return tracker.tick(nextOf(event, now), now, calendar, {true, false});
    };
    // Still more than 30 seconds away, so no chime is due. This tick also gives the tracker an
    // earlier time to compare with.
    EXPECT_FALSE(tickAt(31.2));
    // The tick at 30 s never came: the next one, 1.6 s later, still chimes.
    EXPECT_TRUE(tickAt(29.6));
    // A second later the mark is still just behind, but it has already been chimed.
    EXPECT_FALSE(tickAt(28.6));
    EXPECT_FALSE(tickAt(300)) << "five minutes only with the attention setting";
}

TEST(ChimeTracker, PendingOrSoundOffNeverChimes) {
    const auto calendar = orvo::test::usCalendar();
    const auto pending = meeting(QStringLiteral("p"), 10, 40, EventStatus::pending);
    // Thirty seconds before the start, where an accepted event with sound on does chime. Both
    // events start at the same time, so this one moment serves for the pending event and for the
    // sound being off.
    const Date now = pending.start.addingSeconds(-30);
    ChimeTracker tracker;
    EXPECT_FALSE(tracker.tick(nextOf(pending, now), now, calendar, {true, true}));
    const auto event = meeting(QStringLiteral("a"), 10, 40);
    EXPECT_FALSE(tracker.tick(nextOf(event, now), now, calendar, {false, true}));
}

} // namespace
