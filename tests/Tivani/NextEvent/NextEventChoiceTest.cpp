#include "Tivani/NextEvent/NextEventChoice.h"
#include "Tivani/NextEvent/NextEventGroup.h"

#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/fakes/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::test::meeting;
using orvo::test::minutesFromNoon;
using orvo::test::noon;
using orvo::test::reminder;

namespace {

// Copies the first event and clears its id, so an empty id in a result shows that the group maker
// was used. It needs at least one event, since front() on an empty vector is undefined.
EventModel groupOf(const std::vector<EventModel>& events) {
    EventModel group = events.front();
    group.id.clear();
    return group;
}

// Shortens the call for tests without overdue reminders.
std::optional<NextEvent> choose(const std::vector<EventModel>& events, int range,
                                orvo::platform::Date now = noon) {
    return NextEventChoice::choose(events, {}, range, now, groupOf);
}

// The range is in hours, while the events are placed in minutes from noon. An absent id means that
// nothing should be chosen, and then inProgress is not looked at.
struct ChoiceCase {
    const char* name;
    std::vector<EventModel> events;
    int checkRange;
    std::optional<QString> expectedId;
    bool inProgress;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, PicksTheNearestStart) {
    const auto& c = GetParam();
    const auto next = choose(c.events, c.checkRange);
    // Compares presence first and stops on a difference, so the expected id can be read whenever
    // something was chosen. A matching non-empty id also shows that a lone event did not go
    // through groupOf.
    ASSERT_EQ(next.has_value(), c.expectedId.has_value());
    if (next) {
        EXPECT_EQ(next->event.id, *c.expectedId);
        EXPECT_EQ(next->isInProgress, c.inProgress);
    }
}

// Range 0 still reaches half an hour ahead: 29 minutes is in, 31 is out. Distance is measured to
// the start in either direction, so started 20 ago loses to coming in 10 but beats coming in 30,
// and at 15 against 15 the coming one wins. The range limits future starts, not past ones: with
// range 1, an event begun 48 hours ago still counts because it ends in an hour. An end at exactly
// noon is over, a start at exactly noon is in progress.
INSTANTIATE_TEST_SUITE_P(
    NextEventChoice, Choice,
    ::testing::Values(
        ChoiceCase{
            "rangeZeroTakesHalfAnHour", {meeting("a", 29, 60)}, 0, QStringLiteral("a"), false},
        ChoiceCase{"rangeZeroLeavesLaterOnes", {meeting("a", 31, 60)}, 0, std::nullopt, false},
        ChoiceCase{"endInTheSameSecondIsOver", {meeting("a", -30, 0)}, 6, std::nullopt, false},
        ChoiceCase{"startInTheSameSecondIsInProgress",
                   {meeting("a", 0, 30)},
                   6,
                   QStringLiteral("a"),
                   true},
        ChoiceCase{"comingIn10BeatsStarted20Ago",
                   {meeting("running", -20, 60), meeting("soon", 10, 40)},
                   6,
                   QStringLiteral("soon"),
                   false},
        ChoiceCase{"started20AgoBeatsComingIn30",
                   {meeting("running", -20, 60), meeting("later", 30, 60)},
                   6,
                   QStringLiteral("running"),
                   true},
        ChoiceCase{"equalDistanceTakesTheComingOne",
                   {meeting("running", -15, 60), meeting("soon", 15, 60)},
                   6,
                   QStringLiteral("soon"),
                   false},
        ChoiceCase{"beyondTheRange", {meeting("a", 7 * 60, 8 * 60)}, 6, std::nullopt, false},
        ChoiceCase{"longRunningEventStillQualifies",
                   {meeting("a", -48 * 60, 60)},
                   1,
                   QStringLiteral("a"),
                   true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NextEventChoice, EventsStartingTogetherAreGroupedById) {
    // Given out of order and with different ends: a and b share the start 12:10 and are grouped,
    // sorted by id, while c at 12:20 stays out.
    const auto next = choose({meeting("b", 10, 40), meeting("a", 10, 50), meeting("c", 20, 30)}, 6);
    ASSERT_TRUE(next);
    ASSERT_EQ(next->grouped.size(), 2u);
    EXPECT_EQ(next->grouped[0].id, QStringLiteral("a"));
    EXPECT_EQ(next->grouped[1].id, QStringLiteral("b"));
    EXPECT_TRUE(next->event.id.isEmpty()) << "the group maker stands for both";
}

TEST(NextEventChoice, OverdueRemindersComeFirstInThePool) {
    // This reminder was due, and ended, 24 hours ago. It is still chosen because it comes through
    // the overdue list, and it counts as in progress.
    const std::vector overdue{reminder("yesterday", -24 * 60)};
    const auto next = NextEventChoice::choose({}, overdue, 6, noon, groupOf);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->event.id, QStringLiteral("yesterday"));
    EXPECT_TRUE(next->isInProgress);
}

TEST(NextEventChoice, EligibilityFollowsTypeStatusAndSkips) {
    EventModel allDay = meeting("allDay", 0, 24 * 60);
    allDay.isAllDay = true;
    EventModel birthday = meeting("birthday", 10, 20);
    birthday.type = orvo::core::EventType::birthday();
    // One event for each rule, nearly all at the same time, so that time cannot explain why one is
    // left out. The reminders are in the same list because eligible() also sorts by type.
    const std::vector fetched{meeting("accepted", 10, 20),
                              meeting("maybe", 10, 20, EventStatus::maybe),
                              meeting("pending", 10, 20, EventStatus::pending),
                              meeting("declined", 10, 20, EventStatus::declined),
                              meeting("skipped", 10, 20),
                              allDay,
                              birthday,
                              reminder("open", 10),
                              reminder("done", 10, true)};
    // A skip names an external id and a start; both must match the event built by
    // meeting("skipped", 10, 20).
    const std::vector<SkippedOccurrence> skipped{
        {QStringLiteral("ext-skipped"), minutesFromNoon(10)}};
    const auto ids = [](const std::vector<EventModel>& events) {
        QStringList result;
        for (const auto& event : events)
            result << event.id;
        return result.join(u',');
    };
    // The results keep the order of the input. The last argument drops the maybe event but leaves
    // the pending one, and the all-day event and the birthday are out in both cases.
    EXPECT_EQ(ids(NextEventChoice::eligible(NextEventType::event, fetched, skipped, false)),
              QStringLiteral("accepted,maybe,pending"));
    EXPECT_EQ(ids(NextEventChoice::eligible(NextEventType::event, fetched, skipped, true)),
              QStringLiteral("accepted,pending"));
    EXPECT_EQ(ids(NextEventChoice::eligible(NextEventType::reminder, fetched, skipped, false)),
              QStringLiteral("open"));
}

TEST(NextEventChoice, SkippingOneOccurrenceLeavesTheOthers) {
    EventModel today = meeting("daily", 10, 20);
    // The copy keeps the same external id, as repeats of one event do, so the start alone tells
    // the two apart.
    EventModel tomorrow = today;
    tomorrow.start = today.start.addingSeconds(86400);
    tomorrow.end = today.end.addingSeconds(86400);
    const std::vector<SkippedOccurrence> skipped{{today.externalId, today.start}};
    const auto left =
        NextEventChoice::eligible(NextEventType::event, {today, tomorrow}, skipped, false);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().start, tomorrow.start);
}

TEST(NextEventChoice, OverdueRemindersAreEarlierDaysIncompleteEvenAllDay) {
    // The all-day reminder of yesterday is the one expected result. The reminder due an hour ago
    // is still today's, so it is not overdue in this sense, and the completed one needs no
    // attention.
    EventModel allDay = reminder("allDay", -24 * 60);
    allDay.isAllDay = true;
    const std::vector fetched{allDay, reminder("today", -60), reminder("done", -24 * 60, true)};
    const auto calendar = orvo::test::usCalendar();
    const auto overdue =
        NextEventChoice::overdueReminders(NextEventType::reminder, fetched, true, noon, calendar);
    ASSERT_EQ(overdue.size(), 1u);
    EXPECT_EQ(overdue.front().id, QStringLiteral("allDay"));
    // The same list gives nothing when the option is off, or when the type asked for is event.
    EXPECT_TRUE(
        NextEventChoice::overdueReminders(NextEventType::reminder, fetched, false, noon, calendar)
            .empty());
    EXPECT_TRUE(
        NextEventChoice::overdueReminders(NextEventType::event, fetched, true, noon, calendar)
            .empty());
}

TEST(NextEventChoice, CheckRangeIsKeptWithinTheSettingsBounds) {
    EXPECT_EQ(NextEventChoice::clampedCheckRange(-3), 0);
    EXPECT_EQ(NextEventChoice::clampedCheckRange(6), 6);
    // The range ends at 1440. Two billion fits in an int, but turned from hours into seconds it
    // would overflow one, so the limit has to apply before such arithmetic.
    EXPECT_EQ(NextEventChoice::clampedCheckRange(2'000'000'000), 1440);
}

TEST(NextEventGroup, SameTitlesTakeTheFirstWithALink) {
    orvo::test::FakeWorkspace workspace;
    EventModel first = meeting("a", 10, 40);
    EventModel second = meeting("b", 10, 40);
    // meeting() makes titles from ids, so they must be made equal by hand. The link is on the
    // second event, so picking simply the first would fail; the result is that event itself, with
    // its id.
    second.title = first.title;
    second.url = QUrl(QStringLiteral("https://example.com/join"));
    const auto chosen =
        makeEventsGroup(NextEventType::event, {first, second}, std::nullopt, workspace);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("b"));
}

TEST(NextEventGroup, DifferentTitlesMakeAGroupEvent) {
    orvo::test::FakeWorkspace workspace;
    EventModel first = meeting("a", 10, 40);
    EventModel second = meeting("b", 10, 70);
    // The second event moves to the default calendar, while the first stays in "work" with another
    // colour. The group is expected in the default calendar's colour, not in that of its first
    // event.
    second.calendar.id = QStringLiteral("home");
    second.calendar.colorValue = orvo::core::CalendarColor::systemGreen;
    orvo::core::CalendarModel defaultCalendar;
    defaultCalendar.id = QStringLiteral("home");
    defaultCalendar.colorValue = orvo::core::CalendarColor::systemGreen;

    const auto group =
        makeEventsGroup(NextEventType::event, {first, second}, defaultCalendar, workspace);
    ASSERT_TRUE(group);
    // A made-up group has no id of its own. Its title counts the events and it lasts until the
    // latest end, here 70 minutes after noon rather than 40.
    EXPECT_TRUE(group->id.isEmpty());
    EXPECT_EQ(group->title, QStringLiteral("2 events"));
    EXPECT_EQ(group->end, second.end);
    EXPECT_EQ(group->calendar.colorValue, orvo::core::CalendarColor::systemGreen);

    // Without a default calendar the accent colour is used. The noun follows the type passed in:
    // both events are still meetings, yet the title says reminders.
    const auto elsewhere =
        makeEventsGroup(NextEventType::reminder, {first, second}, std::nullopt, workspace);
    EXPECT_EQ(elsewhere->title, QStringLiteral("2 reminders"));
    EXPECT_EQ(elsewhere->calendar.colorValue, orvo::core::CalendarColor::controlAccent);
}

} // namespace
